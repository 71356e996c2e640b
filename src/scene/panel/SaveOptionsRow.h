#pragma once
#include <QSize>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QCheckBox;
class QSpinBox;
class SettingsStore;

// The choices of "Smooth and save image" beside its button: the saved picture's width
// (Spn_SaveSize), its height (Spn_SaveHeight, at its lowest "Square": as high as wide)
// and a transparent background (Chk_SaveTransparent). Both are read from
// the settings store when built and written back on every change, so they outlive the
// window. The density the file records (Spn_SaveDpi, "None" at 0) likewise. Anti-aliasing is the Preferences' setting and is not repeated here.
class SaveOptionsRow : public QWidget {
    Q_OBJECT
public:
    explicit SaveOptionsRow(SettingsStore &settings, QWidget *parent = nullptr);

    int pictureSize() const;
    // Width and height of the saved picture.
    QSize pictureDimensions() const;
    bool transparent() const;
    std::optional<int> dotsPerInch() const;

private:
    void addDotsPerInchRow(SettingsStore &settings, QBoxLayout &layout);

    QSpinBox *m_size = nullptr;
    QSpinBox *m_height = nullptr;
    QCheckBox *m_transparent = nullptr;
    QSpinBox *m_dpi = nullptr;
};
