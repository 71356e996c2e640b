#pragma once
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

class AppPaths;
class CoverScene;
struct FinalPictureOptions;
class Prompts;
class WorkProgress;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class SaveOptionsRow;
class QStackedWidget;
class SceneViewport;
class SettingsStore;
class SliderRow;
class SquareViewArea;

// The 3D view panel ("3D View"): the live viewport and the column of scene controls.
// Every change goes into the scene's settings at once and the scene is marked for a new
// frame. The panel also captures, smooths and saves the final picture.
class frm3DPanel : public QWidget {
    Q_OBJECT
public:
    struct Services {
        CoverScene &scene;
        Prompts &prompts;
        SettingsStore &settings;
        const AppPaths &paths;
        // Pixel size of face n's picture (an empty size when the face has none); used by
        // "&Bitmap settings".
        std::function<QSize(int face)> facePictureSize;
    };

    explicit frm3DPanel(Services services, QWidget *parent = nullptr);
    ~frm3DPanel() override;

    // Rebuilds all 25 sliders from the current settings with the current model's ranges,
    // keeping each slider's reset default, and shows the model's parameter sliders.
    void InitializeControls();
    // The current model's defaults on every slider and in the scene.
    void SetDefaultSettings();
    // Copies slider i's value into its setting and number box; back to the live view.
    void ApplySlider(int index);
    // Uniform scaling for sliders 0..2, then ApplySlider.
    void SliderChanged(int index);

    // Final picture commands.
    void Smooth();
    void SmoothAndSave();
    void BitmapSettings();
    // Places the camera so that everything drawn fills the saved picture's size within a
    // 5 % margin (the model's scale follows where the zoom range ends); the sliders show
    // the result. Says why when it cannot.
    void FitToPicture();

    // The still picture shown in place of the live view, or null while the live view
    // shows.
    QImage stillPicture() const;
    bool isShowingStill() const;
    // The live frame changed: show it.
    void presentFrame();
    // Something the frame shows changed outside the panel (a face picture): the still
    // is outdated, so the live view comes back and the next save captures afresh.
    void showLiveView();

    // Room for a 500-pixel viewport beside the control column; the viewport takes the
    // largest square the panel leaves it.
    QSize sizeHint() const override;

signals:
    // The panel was shown or hidden (the frame pacer follows it).
    void visibilityChanged(bool visible);
    // "&Default settings" changed the model's defaults: the face list's sizes follow.
    void defaultSettingsApplied();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *buildColumn();
    void addRow(QWidget *group, int index);
    void setSliderValue(int index, float value);
    void onNumberEntered(int index, const QString &text);
    // The scale sliders' values become the reference for uniform scaling: after every
    // completed edit (a drag, a key, a typed value, a reset), so the next one starts from
    // what is shown.
    void rememberScaleValues();
    void showSliderTips(int model);
    void pickColour(int which);
    void showColours();
    void loadFloorTexture();
    int smoothness() const;
    // The picture "Smooth and save image" writes with the save choices: the still when it
    // is the live view's plain picture, else drawn afresh at the chosen size and smoothed.
    // Null when the device gave none.
    // Larger pictures take seconds: `progress` hears of every step; smoothing is the
    // step after the drawing's own.
    QImage pictureToSave(const FinalPictureOptions &options, WorkProgress &progress) const;

    Services m_services;
    std::array<SliderRow *, 25> m_rows{};
    SquareViewArea *m_viewArea = nullptr;
    QStackedWidget *m_view = nullptr;
    SceneViewport *m_viewport = nullptr;
    QLabel *m_still = nullptr;
    QScrollArea *m_column = nullptr;
    QCheckBox *m_floorVisible = nullptr;
    QCheckBox *m_reflect = nullptr;
    QCheckBox *m_uniform = nullptr;
    SaveOptionsRow *m_saveOptions = nullptr;
    std::array<QPushButton *, 2> m_colourPicks{};
    QImage m_stillPicture;
};
