#include "scene/panel/frm3DPanel.h"

#include "base/AppPaths.h"
#include "base/BusyPointer.h"
#include "base/DialogFolders.h"
#include "base/FileHelpers.h"
#include "base/Prompts.h"
#include "base/Settings.h"
#include "base/WorkProgress.h"
#include "imaging/FilterParameters.h"
#include "imaging/ImageFiles.h"
#include "scene/AutoFrame.h"
#include "scene/Catalogue.h"
#include "scene/CoverScene.h"
#include "scene/SceneCapture.h"
#include "scene/panel/PanelSliders.h"
#include "scene/panel/SaveOptionsRow.h"
#include "scene/panel/SceneViewport.h"
#include "scene/panel/SliderRow.h"
#include "scene/panel/SquareViewArea.h"
#include "scene/widgets/SliderWidget.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Depth divisor of "&Bitmap settings" per model. The box set's back is as deep as a box
// side is wide, so it takes the boxes' divisor.
float depthDivisor(int model)
{
    static const float divisors[] = {400, 400, 200, 20, 14, 20, 20, 400, 400};
    return model >= 0 && model < 9 ? divisors[model] : 400;
}

} // namespace

frm3DPanel::frm3DPanel(Services services, QWidget *parent) : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("frm3DPanel"));
    setWindowTitle(QStringLiteral("3D View"));

    m_viewport = new SceneViewport(this);
    m_still = new QLabel(this);
    m_still->setObjectName(QStringLiteral("Img_Show"));
    m_still->setScaledContents(true);
    m_view = new QStackedWidget(this);
    m_view->addWidget(m_viewport);
    m_view->addWidget(m_still);
    m_viewArea = new SquareViewArea(this);
    m_viewArea->setView(m_view);
    // A resize hides the still: the next save captures afresh.
    connect(m_viewArea, &SquareViewArea::viewResized, this, [this] { m_view->setCurrentWidget(m_viewport); });

    m_column = new QScrollArea(this);
    m_column->setObjectName(QStringLiteral("Pic_Container"));
    m_column->setWidgetResizable(true);
    m_column->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column->setWidget(buildColumn());
    m_column->setMinimumWidth(m_column->widget()->sizeHint().width() + 24);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_viewArea, 1);
    layout->addWidget(m_column);

    // Panel load: the reflection starts off; the floor check follows the scene.
    CoverScene &scene = m_services.scene;
    scene.settings().Reflect = false;
    m_floorVisible->setChecked(scene.settings().FloorVisible);
    m_reflect->setEnabled(m_floorVisible->isChecked());
    showColours();
    InitializeControls();
}

frm3DPanel::~frm3DPanel() = default;

QWidget *frm3DPanel::buildColumn()
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("Frm_Container3D"));
    auto *layout = new QVBoxLayout(column);
    layout->setSpacing(4);
    auto group = [&](const QString &caption) {
        auto *box = new QGroupBox(caption, column);
        new QVBoxLayout(box);
        layout->addWidget(box);
        return box;
    };
    // The slider rows of a group, in slider order, as the slider table places them.
    auto addRows = [this](QGroupBox *box) {
        for (int i = 0; i < int(panelSliderSpecs().size()); ++i) {
            if (box->title() == QLatin1String(panelSliderSpecs()[size_t(i)].group))
                addRow(box, i);
        }
    };

    QGroupBox *scaling = group(QStringLiteral("Scaling"));
    addRows(scaling);
    m_uniform = new QCheckBox(QStringLiteral("Uniform scale"), scaling);
    m_uniform->setObjectName(QStringLiteral("Chk_Uniform"));
    m_uniform->setChecked(true);
    scaling->layout()->addWidget(m_uniform);

    for (const char *caption : {"Lighting", "Camera position", "Camera rotation", "Model rotation"})
        addRows(group(QString::fromLatin1(caption)));
    QGroupBox *actions = group(QStringLiteral("Model actions"));
    actions->setObjectName(QStringLiteral("Frm_ModelActions"));
    addRows(actions);
    addRows(group(QStringLiteral("Shadows")));

    QGroupBox *floor = group(QStringLiteral("Floor"));
    auto *checks = new QHBoxLayout;
    m_floorVisible = new QCheckBox(QStringLiteral("Visible"), floor);
    m_floorVisible->setObjectName(QStringLiteral("Chk_ViewFloor"));
    m_reflect = new QCheckBox(QStringLiteral("Reflect"), floor);
    m_reflect->setObjectName(QStringLiteral("Chk_Reflections"));
    m_colourPicks[1] = new QPushButton(floor);
    m_colourPicks[1]->setObjectName(QStringLiteral("Pic_ColorPick_1"));
    checks->addWidget(m_floorVisible);
    checks->addWidget(m_reflect);
    checks->addStretch(1);
    checks->addWidget(m_colourPicks[1]);
    static_cast<QVBoxLayout *>(floor->layout())->addLayout(checks);
    floor->layout()->addWidget(new QLabel(QStringLiteral("Reflection %"), floor));
    addRows(floor);
    auto *textureButtons = new QHBoxLayout;
    auto *loadTexture = new QPushButton(QStringLiteral("Load floor texture.."), floor);
    loadTexture->setObjectName(QStringLiteral("Cmd_FloorTexture"));
    auto *noTexture = new QPushButton(QStringLiteral("No texture"), floor);
    noTexture->setObjectName(QStringLiteral("Cmd_NoTexture"));
    textureButtons->addWidget(loadTexture);
    textureButtons->addWidget(noTexture);
    static_cast<QVBoxLayout *>(floor->layout())->addLayout(textureButtons);

    QGroupBox *background = group(QStringLiteral("Background color"));
    m_colourPicks[0] = new QPushButton(background);
    m_colourPicks[0]->setObjectName(QStringLiteral("Pic_ColorPick_0"));
    background->layout()->addWidget(m_colourPicks[0]);

    QGroupBox *final = group(QStringLiteral("Optimize and create final picture"));
    addRows(final);
    auto *smooth = new QPushButton(QStringLiteral("&Smooth"), final);
    smooth->setObjectName(QStringLiteral("Cmd_2D"));
    smooth->setToolTip(QStringLiteral("Viewport capture and smooth. (Use slider to set smoothnes)"));
    auto *save = new QPushButton(QStringLiteral("Smooth and save &image"), final);
    save->setObjectName(QStringLiteral("Cmd_New"));
    save->setToolTip(QStringLiteral("Viewport capture, smooth and paste as new image. (Use slider to set smoothnes)"));
    m_saveOptions = new SaveOptionsRow(m_services.settings, final);
    final->layout()->addWidget(smooth);
    final->layout()->addWidget(save);
    final->layout()->addWidget(m_saveOptions);

    auto *fit = new QPushButton(QStringLiteral("Fit to picture"), final);
    fit->setObjectName(QStringLiteral("Cmd_Fit"));
    fit->setToolTip(QStringLiteral("Moves the camera so that the model, its shadow and its mirror image fill the "
                                   "saved picture, with 5 % kept free on every side."));
    final->layout()->addWidget(fit);

    auto *bitmap = new QPushButton(QStringLiteral("&Bitmap settings"), column);
    bitmap->setObjectName(QStringLiteral("Cmd_Bitmap"));
    auto *defaults = new QPushButton(QStringLiteral("&Default settings"), column);
    defaults->setObjectName(QStringLiteral("Cmd_Default"));
    auto *back = new QPushButton(QStringLiteral("&Go back to face editor"), column);
    back->setObjectName(QStringLiteral("Cmd_Close"));
    layout->addWidget(bitmap);
    layout->addWidget(defaults);
    layout->addWidget(back);
    layout->addStretch(1);

    connect(m_floorVisible, &QCheckBox::toggled, this, [this](bool on) {
        m_services.scene.settings().FloorVisible = on;
        m_reflect->setEnabled(on);
        showLiveView();
    });
    connect(m_reflect, &QCheckBox::toggled, this, [this](bool on) {
        m_services.scene.settings().Reflect = on;
        showLiveView();
    });
    connect(m_colourPicks[0], &QPushButton::clicked, this, [this] { pickColour(0); });
    connect(m_colourPicks[1], &QPushButton::clicked, this, [this] { pickColour(1); });
    connect(loadTexture, &QPushButton::clicked, this, &frm3DPanel::loadFloorTexture);
    connect(noTexture, &QPushButton::clicked, this, [this] {
        m_services.scene.sceneDevice().SetFloorTexture(QString());
        showLiveView();
    });
    connect(smooth, &QPushButton::clicked, this, &frm3DPanel::Smooth);
    connect(save, &QPushButton::clicked, this, &frm3DPanel::SmoothAndSave);
    connect(bitmap, &QPushButton::clicked, this, &frm3DPanel::BitmapSettings);
    connect(fit, &QPushButton::clicked, this, &frm3DPanel::FitToPicture);
    connect(defaults, &QPushButton::clicked, this, [this] {
        SetDefaultSettings();
        Q_EMIT defaultSettingsApplied();
    });
    connect(back, &QPushButton::clicked, this, &frm3DPanel::close);
    return column;
}

void frm3DPanel::addRow(QWidget *group, int index)
{
    auto *row = new SliderRow(index, QString::fromLatin1(panelSliderSpecs().at(index).button), group);
    group->layout()->addWidget(row);
    m_rows.at(index) = row;
    connect(row, &SliderRow::resetClicked, this, [this](int i) {
        m_rows.at(i)->slider().resetToDefault();
        ApplySlider(i);
        rememberScaleValues();
    });
    connect(row, &SliderRow::numberEntered, this, &frm3DPanel::onNumberEntered);
    connect(&row->slider(), &SliderWidget::valueEdited, this, [this, index](float) { SliderChanged(index); });
    connect(&row->slider(), &SliderWidget::editFinished, this, &frm3DPanel::rememberScaleValues);
}

void frm3DPanel::InitializeControls()
{
    const SceneSettings &settings = m_services.scene.settings();
    const int model = settings.CurrentModel;
    for (int i = 0; i < 25; ++i) {
        SliderWidget &widget = m_rows.at(i)->slider();
        const float resetDefault = widget.defaultValue();
        const SceneSliderRange range = sliderRange(i, model);
        const PanelSliderSpec spec = panelSliderSpec(i, model);
        const bool parameter = i >= Slider::ModelParams0 && i < Slider::ModelParams0 + 5;
        const bool shown = !parameter || i - Slider::ModelParams0 < shownParameterSliders(model);
        if (parameter && !shown) {
            m_rows.at(i)->setVisible(false);
            continue; // a hidden parameter slider keeps whatever range it had
        }
        DrkSliderClass slider;
        slider.setMin(range.minimum);
        slider.setMax(range.maximum);
        slider.setLargeChange(spec.largeChange);
        slider.setSmallChange(spec.smallChange);
        slider.setGradientFrom(0);
        slider.setGradientTo(255);
        slider.setPointerWidth(10);
        slider.setDefault(resetDefault);
        const float initial = i == Slider::FinalSmoothing ? 0.0f : sliderValue(settings, i);
        slider.setValue(initial);
        slider.setLastValue(slider.Value());
        widget.setSlider(slider);
        m_rows.at(i)->numberBox().setText(numberBoxText(widget.value()));
        m_rows.at(i)->setVisible(true);
    }
    findChild<QWidget *>(QStringLiteral("Frm_ModelActions"))->setVisible(shownParameterSliders(model) > 0);
    showSliderTips(model);
}

void frm3DPanel::showSliderTips(int model)
{
    for (int i = 0; i < 25; ++i) {
        SliderRow *row = m_rows.at(i);
        if (QPushButton *reset = row->resetButton())
            reset->setToolTip(resetButtonTip(i, model));
        const QString tip = sliderTip(i, model);
        row->slider().setToolTip(tip);
        row->numberBox().setToolTip(tip);
    }
}

void frm3DPanel::setSliderValue(int index, float value)
{
    m_rows.at(index)->slider().setValue(value);
}

void frm3DPanel::SetDefaultSettings()
{
    CoverScene &scene = m_services.scene;
    const CoverModel *model = findCoverModel(scene.settings().CurrentModel);
    if (!model)
        return;
    for (int i = Slider::ModelRotX; i <= Slider::ModelRotZ; ++i)
        setSliderValue(i, 0);
    m_floorVisible->setChecked(true);
    m_reflect->setChecked(true);
    scene.settings().FloorVisible = true;
    scene.settings().Reflect = true;
    for (int i = 0; i < 25; ++i) {
        if (model->defaults.at(i))
            setSliderValue(i, *model->defaults.at(i));
    }
    m_uniform->setChecked(true);
    setSliderValue(Slider::ShadowSmooth, 77);
    setSliderValue(Slider::ShadowStrength, 0);
    for (int i = 0; i < 25; ++i) {
        SliderWidget &slider = m_rows.at(i)->slider();
        slider.setLastValue(slider.value());
        slider.setDefaultValue(slider.value());
        ApplySlider(i);
    }
}

void frm3DPanel::ApplySlider(int index)
{
    showLiveView();
    const float value = m_rows.at(index)->slider().value();
    applySliderValue(m_services.scene.settings(), index, value);
    m_rows.at(index)->numberBox().setText(numberBoxText(value));
}

void frm3DPanel::SliderChanged(int index)
{
    if (index <= Slider::ScaleZ && m_uniform->isChecked()) {
        std::array<ScaleSlider, 3> scale{};
        for (int j = 0; j < 3; ++j) {
            const SliderWidget &s = m_rows.at(j)->slider();
            scale[j] = {s.value(), s.lastValue(), s.minimum(), s.maximum()};
        }
        const auto values = uniformScaleStep(scale, index);
        if (!values) {
            // Refused: the moved slider goes back to its axis' current setting.
            setSliderValue(index, sliderValue(m_services.scene.settings(), index));
            return;
        }
        for (int j = 0; j < 3; ++j) {
            setSliderValue(j, (*values)[j]);
            ApplySlider(j);
        }
    }
    ApplySlider(index);
}

void frm3DPanel::rememberScaleValues()
{
    for (int j = 0; j <= Slider::ScaleZ; ++j) {
        SliderWidget &s = m_rows.at(j)->slider();
        s.setLastValue(s.value());
    }
}

void frm3DPanel::onNumberEntered(int index, const QString &text)
{
    SliderRow *row = m_rows.at(index);
    if (const auto typed = parseNumberBox(text)) {
        // A typed value is an edit like a drag: the other scale sliders follow it, and
        // it becomes the reference for the next edit.
        row->slider().setValue(*typed);
        SliderChanged(index);
        rememberScaleValues();
    } else {
        ApplySlider(index);
    }
    row->showNumber(numberBoxText(row->slider().value()));
}

void frm3DPanel::showLiveView()
{
    m_view->setCurrentWidget(m_viewport);
    m_services.scene.invalidate();
}

void frm3DPanel::presentFrame()
{
    m_viewport->setFrame(m_services.scene.lastFrame());
}

void frm3DPanel::pickColour(int which)
{
    SceneSettings &settings = m_services.scene.settings();
    std::uint32_t &packed = which == 0 ? settings.BackColor : settings.FloorColor;
    const std::optional<QColor> chosen = m_services.prompts.chooseColour(colourOfPacked(packed));
    if (!chosen)
        return;
    packed = packedColour(*chosen);
    showColours();
    showLiveView();
}

void frm3DPanel::showColours()
{
    const SceneSettings &settings = m_services.scene.settings();
    const std::uint32_t colours[2] = {settings.BackColor, settings.FloorColor};
    for (int i = 0; i < 2; ++i) {
        m_colourPicks[i]->setStyleSheet(
            QStringLiteral("background-color: %1; min-width: 40px;").arg(colourOfPacked(colours[i]).name()));
    }
}

void frm3DPanel::loadFloorTexture()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Open");
    request.filter = OpenPictureFilter;
    request.filterIndex = 1;
    request.folder = dialogFolder(m_services.settings, DialogKind::FloorTexture);
    const FileDialogResult chosen = m_services.prompts.openFile(request);
    if (!chosen.accepted || chosen.path.isEmpty())
        return;
    rememberDialogFolder(m_services.settings, DialogKind::FloorTexture, chosen.path);
    m_services.scene.sceneDevice().SetFloorTexture(chosen.path);
    showLiveView();
}

void frm3DPanel::Smooth()
{
    BusyPointer busy;
    CoverScene &scene = m_services.scene;
    // The capture is the scene the user sees, drawn afresh at the final picture's size
    // with the chosen anti-aliasing.
    FinalPictureOptions options;
    options.antiAliasing = m_services.settings.antiAliasing();
    const QString screen = m_services.paths.workFile(QStringLiteral("Screen.bmp"));
    // The view goes through a work file; say which step failed rather than do nothing.
    const auto failed = [this](const QString &reason) {
        m_services.prompts.error(QStringLiteral("The 3D view could not be captured."), reason);
    };
    if (!scene.SaveViewToFile(screen, options, Durability::Temporary)) {
        failed(scene.sceneDevice().device() ? QStringLiteral("The view could not be written to ") + screen
                                              : QStringLiteral("There is no 3D device to capture."));
        return;
    }
    QImage picture = LoadPictureFile(screen);
    QFile::remove(screen);
    if (picture.isNull()) {
        failed(QStringLiteral("The captured view could not be read back from ") + screen);
        return;
    }
    SmoothPicture(picture, smoothness());
    m_stillPicture = picture;
    m_still->setPixmap(QPixmap::fromImage(picture));
    m_view->setCurrentWidget(m_still);
}

void frm3DPanel::SmoothAndSave()
{
    if (!isShowingStill())
        Smooth();
    FileDialogRequest request;
    request.title = QStringLiteral("Save As");
    request.filter = SavePictureFilter;
    request.filterIndex = SavePictureFilterInitialIndex;
    request.folder = dialogFolder(m_services.settings, DialogKind::SaveImage);
    const FileDialogResult chosen = m_services.prompts.saveFile(request);
    if (!chosen.accepted || chosen.path.isEmpty())
        return;
    rememberDialogFolder(m_services.settings, DialogKind::SaveImage, chosen.path);
    const QString name = SaveNameForFilter(chosen.path, chosen.filterIndex);

    FinalPictureOptions options;
    options.size = m_saveOptions->pictureSize();
    options.width = m_saveOptions->pictureDimensions().width();
    options.height = m_saveOptions->pictureDimensions().height();
    options.transparent = m_saveOptions->transparent();
    options.antiAliasing = m_services.settings.antiAliasing();
    // A format without transparency would get a black background: nothing is written.
    if (const QString why = whyNoTransparency(name); options.transparent && !why.isEmpty()) {
        m_services.prompts.warning(why, name);
        return;
    }
    // The dialog confirmed the name it showed; the file written may be another one.
    if (!m_services.prompts.confirmReplace(name))
        return;
    PictureSaveOptions saveOptions;
    saveOptions.jpegQuality = m_services.settings.jpegQuality();
    saveOptions.dotsPerInch = m_saveOptions->dotsPerInch();
    SaveResult saved;
    {
        BusyPointer busy;
        const std::unique_ptr<WorkProgress> progress = m_services.prompts.startProgress(
            QStringLiteral("Saving the picture (%1 × %2 pixels)…").arg(options.width).arg(options.height));
        const QImage picture = pictureToSave(options, *progress);
        saved = picture.isNull() ? SaveResult{false, name + QStringLiteral(": the view could not be captured")}
                                 : SavePictureByExtension(picture, name, saveOptions);
    }
    if (!saved) {
        // The reason ("No space left on device") goes under the message as its detail.
        m_services.prompts.error(kSavePictureErrorText, saved.error);
        return;
    }
    if (options.transparent && FileTypeOfPath(name) == PictureFormat::Gif) {
        m_services.prompts.message({QStringLiteral("The picture was saved with GIF transparency."),
                                    PromptIcon::Information, PromptButtons::Ok, kApplicationTitle,
                                    QStringLiteral("GIF transparency is 1-bit: every pixel is either transparent "
                                                   "or opaque, so the shadow and the reflection are dropped. "
                                                   "PNG keeps them.")});
    }
    setWindowTitle(FileNameOf(name));
}

QImage frm3DPanel::pictureToSave(const FinalPictureOptions &options, WorkProgress &progress) const
{
    if (options.pictureSize() == QSize(kFinalPictureSize, kFinalPictureSize) && !options.transparent)
        return m_stillPicture;
    // Larger or transparent pictures are drawn offscreen at their own size; the still
    // shown keeps the live view's size. Writing the file is the last step.
    int drawingSteps = 0;
    QImage picture = m_services.scene.renderFinalPicture(options, [&](int done, int total) {
        drawingSteps = total;
        progress.advance(done, total + 2);
    });
    if (!picture.isNull())
        smoothCapturedPicture(picture, smoothness());
    progress.advance(drawingSteps + 1, drawingSteps + 2);
    return picture;
}

int frm3DPanel::smoothness() const
{
    return int(std::nearbyint(m_rows.at(Slider::FinalSmoothing)->slider().value()));
}

void frm3DPanel::BitmapSettings()
{
    const QSize front = m_services.facePictureSize ? m_services.facePictureSize(1) : QSize();
    const QSize spine = m_services.facePictureSize ? m_services.facePictureSize(2) : QSize();
    const float w0 = float(std::max(front.width(), 0));
    const float h0 = float(std::max(front.height(), 0));
    const float w1 = float(std::max(spine.width(), 0));
    const float c = std::max({w0, h0, w1});
    if (c == 0)
        return;
    setSliderValue(Slider::ScaleX, w0 / c);
    ApplySlider(Slider::ScaleX);
    setSliderValue(Slider::ScaleY, h0 / c);
    ApplySlider(Slider::ScaleY);
    setSliderValue(Slider::ScaleZ, w1 / depthDivisor(m_services.scene.settings().CurrentModel));
    ApplySlider(Slider::ScaleZ);
    rememberScaleValues();
}

void frm3DPanel::FitToPicture()
{
    CoverScene &scene = m_services.scene;
    const QSize size = m_saveOptions->pictureDimensions();
    const FramingResult fit = [&] {
        BusyPointer busy;
        return fitSceneToPicture(scene, size, kDefaultFitMargin, smoothness());
    }();
    // Through the sliders, as a drag would: they show the new values and the scene takes
    // them from there.
    const std::array<std::pair<int, float>, 6> values{{{Slider::CameraX, fit.cameraX},
                                                       {Slider::CameraY, fit.cameraY},
                                                       {Slider::CameraZoom, fit.cameraZoom},
                                                       {Slider::ScaleX, scene.settings().ScaleX},
                                                       {Slider::ScaleY, scene.settings().ScaleY},
                                                       {Slider::ScaleZ, scene.settings().ScaleZ}}};
    for (const auto &[index, value] : values) {
        setSliderValue(index, value);
        ApplySlider(index);
    }
    rememberScaleValues();
    if (!fit.reached)
        m_services.prompts.information(QStringLiteral("The picture could not be framed: %1.").arg(fit.note));
}

QSize frm3DPanel::sizeHint() const
{
    return {500 + m_column->minimumWidth() + 16, 504};
}

QImage frm3DPanel::stillPicture() const
{
    return isShowingStill() ? m_stillPicture : QImage();
}

bool frm3DPanel::isShowingStill() const
{
    return m_view->currentWidget() == m_still;
}

void frm3DPanel::closeEvent(QCloseEvent *event)
{
    // The panel is only ever hidden: it keeps its sliders until the program ends.
    event->ignore();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->hide();
    else
        hide();
}

void frm3DPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Q_EMIT visibilityChanged(true);
}

void frm3DPanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    Q_EMIT visibilityChanged(false);
}

