#pragma once
#include <QDialog>

#include <array>
#include <functional>

class AppPaths;
class Prompts;
class QLabel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class SettingsStore;

// Shown when the typed template folder is neither a folder nor can be made one; the
// detail names it and says why.
inline const QString kTemplateFolderRefusedText = QStringLiteral("The template folder cannot be used.");

// The preferences dialog: the template folder ("DefaultTempFolder"), the picture format
// of faces taken from untitled images ("DefaultTempFormat", 0 .bmp, 1 .jpg, 2 .gif,
// 3 .png), the JPEG quality 0..100 ("DefaultSaveFileJPGCompression") and the final
// picture's anti-aliasing ("AntiAliasing": Off, 2x, 4x). Nothing is
// written until "&OK"; then the template index is rebuilt so a new folder takes effect
// at once.
class frmPreferences : public QDialog {
    Q_OBJECT
public:
    struct Context {
        const AppPaths &paths;
        SettingsStore &settings;
        Prompts &prompts;             // the folder browser
        std::function<void()> LoadTemplateIndex;
    };

    explicit frmPreferences(Context context, QWidget *parent = nullptr);

    void pressOk();
    void pressBrowse();

private:
    void load();

    Context m_context;
    QTabWidget *m_tabs;
    QLineEdit *m_folder;
    QPushButton *m_browse;
    std::array<QRadioButton *, 4> m_formats{};
    QSlider *m_compression;
    QLabel *m_compressionValue;
    QComboBox *m_antiAliasing;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
