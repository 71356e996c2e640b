#pragma once
#include "scene/SceneSettings.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// The nine cover models as fixed data: list captions, faces, mesh files, extra texture
// and the per-model default slider values. A model is identified by its position 0..8
// in the model list (SceneSettings::CurrentModel).

inline constexpr int kCoverModelCount = 9;
inline constexpr int kSliderCount = 25;

// Slider indices of the 3D view panel that the defaults and the command line refer to.
namespace Slider {
inline constexpr int ScaleX = 0, ScaleY = 1, ScaleZ = 2;
inline constexpr int LightX = 3, LightY = 4, LightZ = 5, LightBright = 6;
inline constexpr int CameraX = 7, CameraY = 8, CameraZoom = 9;
inline constexpr int CameraRotX = 10, CameraRotY = 11, CameraRotZ = 12;
inline constexpr int ShadowStrength = 13;
inline constexpr int FinalSmoothing = 14; // not a scene setting (final-image smoothing)
inline constexpr int ReflectionLevel = 15;
inline constexpr int ModelRotX = 16, ModelRotY = 17, ModelRotZ = 18;
inline constexpr int ModelParams0 = 19; // 19..23 are ModelParams 0..4
inline constexpr int ShadowSmooth = 24;
} // namespace Slider

struct CoverFace {
    QString caption;
    // Recommended picture size in pixels, and the same as the texts the face list shows.
    int recommendedWidth = 0, recommendedHeight = 0;
    // Picture size inside the face list's 100 x 100 thumbnail box.
    float thumbWidth = 0, thumbHeight = 0;
    // Where the picture goes on the model, for tooltips and documentation.
    QString placement;

    QString widthText() const { return QString::number(recommendedWidth); }
    QString heightText() const { return QString::number(recommendedHeight); }
};

// What one of the model action sliders ("1" to "5") moves on a model: a short name for
// the reset button's tip ("lid angle") and a tip for the slider itself.
struct ModelAction {
    QString name;
    QString tip;
};

struct CoverModel {
    int id = 0;
    QString caption;
    std::vector<CoverFace> faces;
    // Mesh file names in the data folder, by mesh index; an empty name is a mesh the
    // model leaves empty.
    QStringList meshFiles;
    // "Pages.bmp" or "CDCover.bmp"; empty when the model keeps the previous one.
    QString extraTexture;
    // Slider value per slider index; nullopt means the slider keeps its value.
    std::array<std::optional<float>, kSliderCount> defaults{};
    // Which of the parameter sliders 19..23 the model uses (0, 2 or 5 of them).
    int parameterSliderCount = 0;
    // What those sliders move, one entry per slider used.
    std::vector<ModelAction> modelActions;
};

const std::array<CoverModel, kCoverModelCount> &coverModels();
// nullptr when id is outside 0..8.
const CoverModel *findCoverModel(int id);
// The model whose caption matches (case-insensitive) or whose id is the given number
// text; nullptr when none does.
const CoverModel *findCoverModel(const QString &idOrCaption);

// The scene side of the panel's default settings: model rotation 0, floor visible and
// reflection on, the model's slider values, 77 shadow layers and shadow strength 0.
// Parameters the model does not set, colours and CurrentModel are left alone.
void applyDefaultSettings(SceneSettings &settings, const CoverModel &model);

// Range of a slider as the panel edits it; the parameter sliders depend on the model
// (for models that do not use them any value one of the parameter models allows).
struct SceneSliderRange {
    float minimum = 0, maximum = 0;
};
SceneSliderRange sliderRange(int slider, int model);

// The name of a slider's setting as the command line and scripts write it: the field's
// name in SceneSettings ("ScaleX", "ShadowSmooth"), "ModelParams0" to "ModelParams4" for
// the parameter sliders; empty for slider 14, which has no setting. sliderOfKey is the
// reverse (case-sensitive), nullopt for an unknown name.
QString sliderKey(int slider);
std::optional<int> sliderOfKey(const QString &key);

// Writes a slider value into its setting the way the panel applies it: the integer
// settings round to the nearest integer with halves to even, the rest take it as is.
// Slider 14 has no setting and is ignored.
void applySliderValue(SceneSettings &settings, int slider, float value);
// The setting's current value as a slider value (0 for slider 14).
float sliderValue(const SceneSettings &settings, int slider);
