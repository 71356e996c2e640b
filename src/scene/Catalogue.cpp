#include "scene/Catalogue.h"

#include <cmath>

namespace {

using Defaults = std::array<std::optional<float>, kSliderCount>;

// Columns of the defaults table: sliders 0..13, 15..18; the parameter sliders and the
// shadow layers are added per model below.
Defaults commonDefaults(float scaleX, float scaleZ, float lightX, float lightY, float lightZ,
                        float cameraX, float cameraY, float zoom, float rotX, float rotY, float rotZ,
                        float reflection, float modelRotX, float modelRotY, float modelRotZ)
{
    Defaults d{};
    d[Slider::ScaleX] = scaleX;
    d[Slider::ScaleY] = 1.0f;
    d[Slider::ScaleZ] = scaleZ;
    d[Slider::LightX] = lightX;
    d[Slider::LightY] = lightY;
    d[Slider::LightZ] = lightZ;
    d[Slider::LightBright] = 1.0f;
    d[Slider::CameraX] = cameraX;
    d[Slider::CameraY] = cameraY;
    d[Slider::CameraZoom] = zoom;
    d[Slider::CameraRotX] = rotX;
    d[Slider::CameraRotY] = rotY;
    d[Slider::CameraRotZ] = rotZ;
    d[Slider::ShadowStrength] = 0.0f;
    d[Slider::ReflectionLevel] = reflection;
    d[Slider::ModelRotX] = modelRotX;
    d[Slider::ModelRotY] = modelRotY;
    d[Slider::ModelRotZ] = modelRotZ;
    d[Slider::ShadowSmooth] = 77.0f;
    return d;
}

CoverFace face(const char *caption, int width, int height, float thumbWidth, float thumbHeight,
               const char *placement)
{
    return {QString::fromLatin1(caption), width, height, thumbWidth, thumbHeight, QString::fromLatin1(placement)};
}

std::vector<CoverFace> frontAndSpine(int frontWidth, int spineWidth, float spineThumb, const char *frontPlace,
                                     const char *spinePlace)
{
    return {face("Front", frontWidth, 400, 87.5f, 100.0f, frontPlace),
            face("Spine", spineWidth, 400, spineThumb, 100.0f, spinePlace)};
}

std::array<CoverModel, kCoverModelCount> buildCatalogue()
{
    const char *boxFront = "front and back panels";
    const char *boxSides = "both narrow sides";
    const char *coverFront = "front and back of the cover";
    const char *coverSpine = "spine";
    const QString pages = QStringLiteral("Pages.bmp");

    std::array<CoverModel, kCoverModelCount> models;

    models[0] = {0, QStringLiteral("Two sided box"), frontAndSpine(350, 100, 25.0f, boxFront, boxSides),
                 {QStringLiteral("Box.x")}, {},
                 commonDefaults(0.875f, 0.25f, -300, 300, -250, 0, 0, -250, -15, -15, 0, 100, 0, 0, 0), 0};

    models[1] = {1, QStringLiteral("Three sided box"), frontAndSpine(350, 100, 25.0f, boxFront, boxSides),
                 {QStringLiteral("Box.x")}, {},
                 commonDefaults(0.875f, 0.25f, -300, 300, -250, 0, 0, -250, -30, -25, 0, 100, 0, 0, 0), 0};
    models[1].faces.push_back(face("Top", 400, 100, 100.0f, 25.0f, "top and bottom"));

    models[2] = {2, QStringLiteral("Book Cover"), frontAndSpine(350, 100, 25.0f, coverFront, coverSpine),
                 {QStringLiteral("bookcover-1.x")}, pages,
                 commonDefaults(0.875f, 0.5f, 32, 500, -30, 13, 0, -250, 45, -21, 1, 100, 0, 19, 21), 0};

    models[3] = {3, QStringLiteral("Electronic Magazine"), frontAndSpine(350, 6, 1.5f, coverFront, coverSpine),
                 {QStringLiteral("bookcover-2.x"), QString()}, pages,
                 commonDefaults(0.875f, 0.3495843f, -175, 330, -6, 0, 0, -250, -20, -21, 0, 100, 0, 0, 0), 0};

    models[4] = {4, QStringLiteral("CD Cover"),
                 {face("Front", 400, 400, 87.5f, 100.0f, "front of the case and the lid's picture"),
                  face("Spine", 20, 400, 5.0f, 100.0f, "the case's spine")},
                 {QStringLiteral("CDbase.x"), QStringLiteral("CDCap.x"), QStringLiteral("CD.x")},
                 QStringLiteral("CDCover.bmp"),
                 commonDefaults(1, 1, 500, 500, 233, -45, -12, -508, 88, -10, 0, 90, 0, 7, -90), 2};
    models[4].defaults[Slider::ModelParams0] = -143.0f;
    models[4].defaults[Slider::ModelParams0 + 1] = 47.0f;
    models[4].modelActions = {
        {QStringLiteral("lid angle"), QStringLiteral("1: opens and closes the lid (its angle in degrees, -180 to 0)")},
        {QStringLiteral("disc position"), QStringLiteral("2: slides the disc out of the case")}};

    models[5] = {5, QStringLiteral("Special Report"), frontAndSpine(350, 20, 5.0f, coverFront, coverSpine),
                 {QStringLiteral("bookcover-2.x"), QStringLiteral("specialreport.x")}, pages,
                 commonDefaults(0.875f, 1, -120, 290, -12.5f, 0, 0, -250, -20, -21, 0, 100, 0, 0, 0), 0};

    models[6] = {6, QStringLiteral("Thin Book"), frontAndSpine(350, 28, 7.0f, coverFront, coverSpine),
                 {QStringLiteral("bookcover-2.x"), QString()}, pages,
                 commonDefaults(0.875f, 1.4002f, -175, 335, -12.5f, 0, 0, -250, -20, -21, 0, 100, 0, 0, 0), 0};

    models[7] = {7, QStringLiteral("Wide Box"), frontAndSpine(350, 200, 50.0f, boxFront, boxSides),
                 {QStringLiteral("Box.x")}, {},
                 commonDefaults(0.875f, 0.5f, -300, 300, -250, 0, 0, -250, -30, -45, 0, 100, 0, 0, 0), 0};

    std::vector<CoverFace> setFaces = {face("Box-Side", 400, 400, 100, 100, "both large sides of the box"),
                                       face("Box-Back", 400, 400, 100, 100, "back of the box"),
                                       face("Box-Top", 400, 400, 100, 100, "top and bottom of the box")};
    for (int book = 1; book <= 4; ++book) {
        const QByteArray spine = QStringLiteral("Book_%1-Spine").arg(book).toLatin1();
        const QByteArray front = QStringLiteral("Book_%1-Front").arg(book).toLatin1();
        setFaces.push_back(face(spine.constData(), 100, 400, 25, 100, "the book's spine"));
        setFaces.push_back(face(front.constData(), 400, 400, 100, 100, "the book's front and back"));
    }
    models[8] = {8, QStringLiteral("Books in a box"), setFaces,
                 {QStringLiteral("Box-Books_in_a_box.x"), QStringLiteral("Book-Books_in_a_box.x")}, pages,
                 commonDefaults(1, 1, -300, 300, -250, 0, 0, -450, -30, -20, 0, 100, 85, 0, 0), 5};
    const float bookDefaults[5] = {4, 20, 30, 25, 40};
    for (int i = 0; i < 5; ++i)
        models[8].defaults[Slider::ModelParams0 + i] = bookDefaults[i];
    models[8].modelActions = {{QStringLiteral("number of books"), QStringLiteral("1: how many books the box holds (1 to 4)")}};
    for (int book = 1; book <= 4; ++book) {
        models[8].modelActions.push_back({QStringLiteral("position of book %1").arg(book),
                                          QStringLiteral("%1: slides book %2 out of the box").arg(book + 1).arg(book)});
    }

    return models;
}

// Rounds halves to even, as the panel's integer settings do.
int roundHalfEven(float value)
{
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

const std::array<CoverModel, kCoverModelCount> &coverModels()
{
    static const std::array<CoverModel, kCoverModelCount> models = buildCatalogue();
    return models;
}

const CoverModel *findCoverModel(int id)
{
    if (id < 0 || id >= kCoverModelCount)
        return nullptr;
    return &coverModels()[static_cast<std::size_t>(id)];
}

const CoverModel *findCoverModel(const QString &idOrCaption)
{
    bool isNumber = false;
    const int id = idOrCaption.toInt(&isNumber);
    if (isNumber)
        return findCoverModel(id);
    for (const CoverModel &model : coverModels()) {
        if (model.caption.compare(idOrCaption.trimmed(), Qt::CaseInsensitive) == 0)
            return &model;
    }
    return nullptr;
}

void applyDefaultSettings(SceneSettings &settings, const CoverModel &model)
{
    settings.ModelRotX = settings.ModelRotY = settings.ModelRotZ = 0;
    settings.FloorVisible = true;
    settings.Reflect = true;
    for (int slider = 0; slider < kSliderCount; ++slider) {
        if (const std::optional<float> &value = model.defaults[static_cast<std::size_t>(slider)])
            applySliderValue(settings, slider, *value);
    }
    settings.ShadowSmooth = 77;
    settings.ShadowStrength = 0;
}

SceneSliderRange sliderRange(int slider, int model)
{
    switch (slider) {
    case Slider::ScaleX: return {0.1f, 2};
    case Slider::ScaleY: return {0.05f, 2};
    case Slider::ScaleZ: return {0.1f, 2};
    case Slider::LightX: case Slider::LightZ: return {-500, 500};
    case Slider::LightY: return {20, 500};
    case Slider::LightBright: return {0, 1};
    case Slider::CameraX: case Slider::CameraY: return {-500, 500};
    case Slider::CameraZoom: return {-1000, -250};
    case Slider::CameraRotX: return {-90, 90};
    case Slider::CameraRotY: return {-180, 0};
    case Slider::CameraRotZ: return {-180, 180};
    case Slider::ShadowStrength: case Slider::ReflectionLevel: return {0, 255};
    case Slider::FinalSmoothing: return {0, 100};
    case Slider::ModelRotX: case Slider::ModelRotY: case Slider::ModelRotZ: return {-180, 180};
    case Slider::ShadowSmooth: return {1, 200};
    default: break;
    }
    const int parameter = slider - Slider::ModelParams0;
    if (parameter < 0 || parameter > 4)
        return {0, 0};
    if (model == 4)
        return parameter == 0 ? SceneSliderRange{-180, 0} : parameter == 1 ? SceneSliderRange{0, 250} : SceneSliderRange{-180, 250};
    if (model == 8)
        return parameter == 0 ? SceneSliderRange{1, 4} : SceneSliderRange{0, 100};
    return {-180, 250};
}

QString sliderKey(int slider)
{
    static const std::array<const char *, kSliderCount> names = {
        "ScaleX",       "ScaleY",       "ScaleZ",       "LightX",         "LightY",
        "LightZ",       "LightBright",  "CameraX",      "CameraY",        "CameraZoom",
        "CameraRotX",   "CameraRotY",   "CameraRotZ",   "ShadowStrength", "",
        "ReflectionLevel", "ModelRotX", "ModelRotY",    "ModelRotZ",      "ModelParams0",
        "ModelParams1", "ModelParams2", "ModelParams3", "ModelParams4",   "ShadowSmooth",
    };
    if (slider < 0 || slider >= kSliderCount)
        return {};
    return QString::fromLatin1(names[static_cast<std::size_t>(slider)]);
}

std::optional<int> sliderOfKey(const QString &key)
{
    if (key.isEmpty())
        return std::nullopt;
    for (int slider = 0; slider < kSliderCount; ++slider) {
        if (sliderKey(slider) == key)
            return slider;
    }
    return std::nullopt;
}

void applySliderValue(SceneSettings &settings, int slider, float value)
{
    switch (slider) {
    case Slider::ScaleX: settings.ScaleX = value; break;
    case Slider::ScaleY: settings.ScaleY = value; break;
    case Slider::ScaleZ: settings.ScaleZ = value; break;
    case Slider::LightX: settings.LightX = value; break;
    case Slider::LightY: settings.LightY = value; break;
    case Slider::LightZ: settings.LightZ = value; break;
    case Slider::LightBright: settings.LightBright = value; break;
    case Slider::CameraX: settings.CameraX = value; break;
    case Slider::CameraY: settings.CameraY = value; break;
    case Slider::CameraZoom: settings.CameraZoom = value; break;
    case Slider::CameraRotX: settings.CameraRotX = value; break;
    case Slider::CameraRotY: settings.CameraRotY = value; break;
    case Slider::CameraRotZ: settings.CameraRotZ = value; break;
    case Slider::ShadowStrength: settings.ShadowStrength = roundHalfEven(value); break;
    case Slider::ReflectionLevel: settings.ReflectionLevel = roundHalfEven(value); break;
    case Slider::ModelRotX: settings.ModelRotX = value; break;
    case Slider::ModelRotY: settings.ModelRotY = value; break;
    case Slider::ModelRotZ: settings.ModelRotZ = value; break;
    case Slider::ShadowSmooth: settings.ShadowSmooth = static_cast<std::int16_t>(roundHalfEven(value)); break;
    default:
        if (slider >= Slider::ModelParams0 && slider < Slider::ModelParams0 + 5)
            settings.ModelParams[static_cast<std::size_t>(slider - Slider::ModelParams0)] = value;
        break;
    }
}

float sliderValue(const SceneSettings &settings, int slider)
{
    switch (slider) {
    case Slider::ScaleX: return settings.ScaleX;
    case Slider::ScaleY: return settings.ScaleY;
    case Slider::ScaleZ: return settings.ScaleZ;
    case Slider::LightX: return settings.LightX;
    case Slider::LightY: return settings.LightY;
    case Slider::LightZ: return settings.LightZ;
    case Slider::LightBright: return settings.LightBright;
    case Slider::CameraX: return settings.CameraX;
    case Slider::CameraY: return settings.CameraY;
    case Slider::CameraZoom: return settings.CameraZoom;
    case Slider::CameraRotX: return settings.CameraRotX;
    case Slider::CameraRotY: return settings.CameraRotY;
    case Slider::CameraRotZ: return settings.CameraRotZ;
    case Slider::ShadowStrength: return static_cast<float>(settings.ShadowStrength);
    case Slider::ReflectionLevel: return static_cast<float>(settings.ReflectionLevel);
    case Slider::ModelRotX: return settings.ModelRotX;
    case Slider::ModelRotY: return settings.ModelRotY;
    case Slider::ModelRotZ: return settings.ModelRotZ;
    case Slider::ShadowSmooth: return static_cast<float>(settings.ShadowSmooth);
    default:
        if (slider >= Slider::ModelParams0 && slider < Slider::ModelParams0 + 5)
            return settings.ModelParams[static_cast<std::size_t>(slider - Slider::ModelParams0)];
        return 0;
    }
}
