// render: draws a cover model with face pictures and scene settings, exactly as the 3D
// view does, and writes the smoothed picture. Rendering uses EGL on Mesa's surfaceless
// platform, so no X server is needed.
#include "cli/CliCommands.h"
#include "cli/PrintWrapOptions.h"

#include "base/AppPaths.h"
#include "base/Prompts.h"
#include "base/Settings.h"
#include "faces/TemplateActions.h"
#include "imaging/ImageFiles.h"
#include "scene/AutoFrame.h"
#include "scene/Catalogue.h"
#include "scene/CoverScene.h"
#include "scene/ModelGeometry.h"
#include "scene/OutputPresets.h"
#include "scene/SceneCapture.h"
#include "scene/gl/GlDevice.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr int kDefaultSize = 500;
constexpr int kMinimumSize = 16;
constexpr int kMaximumSize = 8192;
constexpr int kMaximumRepeat = 100000;

struct RenderRequest {
    const CoverModel *model = nullptr;
    std::map<int, QString> faces;             // face number -> picture file
    QString library, templateName;            // faces from a template (--face wins)
    std::vector<std::pair<QString, QString>> sets; // KEY, VALUE in the order given
    int smoothness = 0;
    std::optional<QSize> size; // --size PX or WxH; the default square without it
    QStringList presets;       // --preset NAME[,NAME...]
    bool transparent = false;
    std::optional<int> quality;
    std::optional<int> dotsPerInch;
    int antiAliasing = FinalPictureOptions{}.antiAliasing;
    int repeat = 0;
    std::optional<double> fitMargin;          // --fit: margin as a fraction of each side
    QString output;
    PrintWrapRequest wrap;                    // a book's faces and proportions from its print wrap
};

// The settings that take a slider value, by their names in the scene record.
const std::map<QString, int> &sliderKeys()
{
    static const std::map<QString, int> keys = [] {
        std::map<QString, int> byName;
        for (int slider = 0; slider < kSliderCount; ++slider) {
            if (const QString key = sliderKey(slider); !key.isEmpty())
                byName.emplace(key, slider);
        }
        return byName;
    }();
    return keys;
}

std::optional<int> parseInt(const QString &text, int minimum, int maximum)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

// "N" (a square) or "WxH", each side kMinimumSize..kMaximumSize.
std::optional<QSize> parsePictureSize(const QString &text)
{
    const QStringList sides = text.toLower().split(QLatin1Char('x'));
    if (sides.size() > 2)
        return std::nullopt;
    const std::optional<int> width = parseInt(sides.first(), kMinimumSize, kMaximumSize);
    const std::optional<int> height = sides.size() == 2 ? parseInt(sides.last(), kMinimumSize, kMaximumSize) : width;
    if (!width || !height)
        return std::nullopt;
    return QSize(*width, *height);
}

std::optional<bool> parseBool(const QString &text)
{
    const QString t = text.toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes") || t == QLatin1String("on"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no") || t == QLatin1String("off"))
        return false;
    return std::nullopt;
}

// "#rrggbb" as the scene packs colours: red + 256·green + 65536·blue.
std::optional<std::uint32_t> parseColour(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^#([0-9a-fA-F]{2})([0-9a-fA-F]{2})([0-9a-fA-F]{2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return packedColour(QColor(text));
}

// A margin in percent ("5", "7.5" or "5%"); nothing when the text is no number.
std::optional<double> fitMarginPercent(QString text)
{
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Parses the arguments; on failure returns the one-line reason.
std::optional<QString> parseArguments(const QStringList &arguments, RenderRequest &request)
{
    QStringList positional;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!argument.startsWith(QLatin1String("--")) || argument == QLatin1String("--")) {
            positional << argument;
            continue;
        }
        if (argument == QLatin1String("--transparent")) {
            request.transparent = true;
            continue;
        }
        if (isPrintWrapOption(argument)) {
            if (i + 1 >= arguments.size())
                return QStringLiteral("%1 needs a value").arg(argument);
            if (const std::optional<QString> problem = takePrintWrapOption(argument, arguments[++i], request.wrap))
                return problem;
            continue;
        }
        if (argument == QLatin1String("--fit")) {
            // The margin is optional: the next argument is only taken when it is a number,
            // so "--fit out.png" still names the output.
            request.fitMargin = kDefaultFitMargin;
            if (i + 1 < arguments.size()) {
                if (const std::optional<double> percent = fitMarginPercent(arguments[i + 1])) {
                    ++i;
                    if (*percent < 0 || *percent > kMaximumFitMargin * 100)
                        return QStringLiteral("--fit takes a margin in percent from 0 to %1, not \"%2\"")
                            .arg(kMaximumFitMargin * 100).arg(arguments[i]);
                    request.fitMargin = *percent / 100.0;
                }
            }
            continue;
        }
        static const QStringList withValue = {QStringLiteral("--model"), QStringLiteral("--face"),
                                              QStringLiteral("--set"),   QStringLiteral("--smooth"),
                                              QStringLiteral("--size"),  QStringLiteral("--quality"),
                                              QStringLiteral("--repeat"), QStringLiteral("--library"),
                                              QStringLiteral("--template"), QStringLiteral("--aa"),
                                              QStringLiteral("--preset"), QStringLiteral("--dpi")};
        if (!withValue.contains(argument))
            return QStringLiteral("unknown option %1").arg(argument);
        if (i + 1 >= arguments.size())
            return QStringLiteral("%1 needs a value").arg(argument);
        const QString value = arguments[++i];

        if (argument == QLatin1String("--model")) {
            request.model = findCoverModel(value);
            if (!request.model)
                return QStringLiteral("unknown model \"%1\" (0 to 8 or a model's caption)").arg(value);
        } else if (argument == QLatin1String("--face")) {
            const std::optional<CliFaceFile> face = cliFaceFile(value);
            if (!face || face->file.isEmpty())
                return QStringLiteral("--face takes N=FILE with N a face number, not \"%1\"").arg(value);
            request.faces[face->face] = face->file;
        } else if (argument == QLatin1String("--library")) {
            request.library = value;
        } else if (argument == QLatin1String("--template")) {
            request.templateName = value;
        } else if (argument == QLatin1String("--set")) {
            const int equals = value.indexOf(QLatin1Char('='));
            if (equals <= 0)
                return QStringLiteral("--set takes KEY=VALUE, not \"%1\"").arg(value);
            request.sets.emplace_back(value.left(equals), value.mid(equals + 1));
        } else if (argument == QLatin1String("--smooth")) {
            const std::optional<int> smooth = parseInt(value, 0, 100);
            if (!smooth)
                return QStringLiteral("--smooth must be a whole number from 0 to 100, not \"%1\"").arg(value);
            request.smoothness = *smooth;
        } else if (argument == QLatin1String("--size")) {
            const std::optional<QSize> size = parsePictureSize(value);
            if (!size)
                return QStringLiteral("--size takes PX or WxH, each a whole number of pixels from %1 to %2, not \"%3\"")
                    .arg(kMinimumSize).arg(kMaximumSize).arg(value);
            request.size = size;
        } else if (argument == QLatin1String("--preset")) {
            for (const QString &name : value.split(QLatin1Char(','))) {
                if (name.trimmed().isEmpty())
                    return QStringLiteral("--preset takes NAME or NAME,NAME,..., not \"%1\"").arg(value);
                if (!request.presets.contains(name.trimmed().toLower()))
                    request.presets << name.trimmed().toLower();
            }
        } else if (argument == QLatin1String("--aa")) {
            const QString aa = value.toLower();
            if (aa == QLatin1String("off"))
                request.antiAliasing = 1;
            else if (aa == QLatin1String("2") || aa == QLatin1String("4"))
                request.antiAliasing = aa.toInt();
            else
                return QStringLiteral("--aa takes off, 2 or 4, not \"%1\"").arg(value);
        } else if (argument == QLatin1String("--dpi")) {
            request.dotsPerInch = parseInt(value, kMinimumDotsPerInch, kMaximumDotsPerInch);
            if (!request.dotsPerInch)
                return QStringLiteral("--dpi must be a whole number from %1 to %2, not \"%3\"")
                    .arg(kMinimumDotsPerInch).arg(kMaximumDotsPerInch).arg(value);
        } else if (argument == QLatin1String("--quality")) {
            request.quality = parseInt(value, 0, 100);
            if (!request.quality)
                return QStringLiteral("--quality must be a whole number from 0 to 100, not \"%1\"").arg(value);
        } else {
            const std::optional<int> repeat = parseInt(value, 1, kMaximumRepeat);
            if (!repeat)
                return QStringLiteral("--repeat must be a whole number from 1 to %1, not \"%2\"").arg(kMaximumRepeat).arg(value);
            request.repeat = *repeat;
        }
    }
    if (!request.model)
        return QStringLiteral("--model is required");
    if (const std::optional<QString> problem = checkPrintWrapRequest(request.wrap, *request.model))
        return problem;
    if (request.size && !request.presets.isEmpty())
        return QStringLiteral("--size and --preset do not go together: a preset sets the size");
    if (request.library.isEmpty() != request.templateName.isEmpty())
        return QStringLiteral("--library and --template go together");
    if (positional.size() != 1)
        return QStringLiteral("give exactly one output file (got %1)").arg(positional.size());
    request.output = positional.first();
    if (request.output.isEmpty())
        return QStringLiteral("the output file name is empty");
    if (!FileTypeOfPath(request.output))
        return QStringLiteral("cannot write \"%1\": the name must end in .bmp, .png, .jpg or .gif").arg(request.output);
    if (const QString why = whyNoTransparency(request.output); request.transparent && !why.isEmpty())
        return QStringLiteral("cannot write \"%1\" with --transparent: %2").arg(request.output, why);
    for (const auto &[face, file] : request.faces) {
        if (face > static_cast<int>(request.model->faces.size()))
            return QStringLiteral("model \"%1\" has %2 faces, not %3")
                .arg(request.model->caption).arg(request.model->faces.size()).arg(face);
    }
    return std::nullopt;
}

// The model's defaults over white colours, as at start-up, then the --set values.
std::optional<QString> buildSettings(const RenderRequest &request, SceneSettings &settings)
{
    settings = SceneSettings{};
    settings.BackColor = settings.FloorColor = kWhite;
    settings.CurrentModel = request.model->id;
    applyDefaultSettings(settings, *request.model);

    for (const auto &[key, value] : request.sets) {
        if (key == QLatin1String("FloorVisible") || key == QLatin1String("Reflect")) {
            const std::optional<bool> on = parseBool(value);
            if (!on)
                return QStringLiteral("%1 takes true or false, not \"%2\"").arg(key, value);
            (key == QLatin1String("Reflect") ? settings.Reflect : settings.FloorVisible) = *on;
            continue;
        }
        if (key == QLatin1String("BackColor") || key == QLatin1String("FloorColor")) {
            const std::optional<std::uint32_t> colour = parseColour(value);
            if (!colour)
                return QStringLiteral("%1 takes a colour as #rrggbb, not \"%2\"").arg(key, value);
            (key == QLatin1String("BackColor") ? settings.BackColor : settings.FloorColor) = *colour;
            continue;
        }
        const auto found = sliderKeys().find(key);
        if (found == sliderKeys().end())
            return QStringLiteral("unknown setting \"%1\"").arg(key);
        bool ok = false;
        const float number = value.toFloat(&ok);
        const SceneSliderRange range = sliderRange(found->second, request.model->id);
        if (!ok || !std::isfinite(number))
            return QStringLiteral("%1 takes a number, not \"%2\"").arg(key, value);
        if (number < range.minimum || number > range.maximum)
            return QStringLiteral("%1 = %2 is outside %3 to %4 for this model")
                .arg(key, value).arg(static_cast<double>(range.minimum)).arg(static_cast<double>(range.maximum));
        applySliderValue(settings, found->second, number);
    }
    return std::nullopt;
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

// One picture file the command writes: its name and the preset that sizes it (a plain
// --size or the default square is a preset without a name).
struct RenderOutput {
    QString file;
    OutputPreset preset;
};

// "out.png" with preset "story" among several: "out-story.png".
QString presetFileName(const QString &output, const QString &name)
{
    const qsizetype slash = output.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = output.lastIndexOf(QLatin1Char('.'));
    const qsizetype cut = dot > slash ? dot : output.size();
    return output.left(cut) + QLatin1Char('-') + name + output.mid(cut);
}

// The files to write, from --preset or --size; on failure the one-line reason. Problems
// in the presets files are printed as warnings.
std::optional<QString> resolveOutputs(const RenderRequest &request, QTextStream &err, std::vector<RenderOutput> &outputs)
{
    if (request.presets.isEmpty()) {
        OutputPreset plain;
        plain.size = request.size.value_or(QSize(kDefaultSize, kDefaultSize));
        outputs.push_back({request.output, plain});
        return std::nullopt;
    }
    const OutputPresetList list = readOutputPresets(AppPaths::forUser());
    for (const QString &warning : list.warnings)
        err << "vantrel-cli: warning: " << warning << Qt::endl;
    for (const QString &name : request.presets) {
        const OutputPreset *preset = list.find(name);
        if (!preset)
            return QStringLiteral("unknown preset \"%1\" (see \"vantrel-cli presets\")").arg(name);
        if (request.transparent && !preset->transparencyAllowed)
            return QStringLiteral("preset \"%1\" cannot be transparent: its destination takes only opaque "
                                  "pictures; render it without --transparent")
                .arg(name);
        if (preset->flatFront && !request.faces.contains(frontFaceNumber(*request.model)))
            return QStringLiteral("preset \"%1\" is the flat front picture: give face %2 (%3) with --face or a template")
                .arg(name)
                .arg(frontFaceNumber(*request.model))
                .arg(request.model->faces[static_cast<std::size_t>(frontFaceNumber(*request.model) - 1)].caption);
        const QString file = request.presets.size() == 1 ? request.output : presetFileName(request.output, name);
        outputs.push_back({file, *preset});
    }
    return std::nullopt;
}

// Draws and writes one output: the scene at the preset's size, or the flat front.
std::optional<QString> writeOutput(CoverScene &scene, const RenderRequest &request, const RenderOutput &output,
                                   const std::map<int, QImage> &pictures, const PictureSaveOptions &saveOptions)
{
    QImage picture;
    if (output.preset.flatFront) {
        picture = flatFrontPicture(pictures.at(frontFaceNumber(*request.model)), output.preset.size,
                                   colourOfPacked(scene.settings().BackColor));
    } else {
        FinalPictureOptions options;
        options.size = output.preset.size.width();
        options.width = output.preset.size.width();
        options.height = output.preset.size.height();
        options.keepFreeVertically = output.preset.keepFreeVertically;
        options.antiAliasing = request.antiAliasing;
        options.transparent = request.transparent;
        picture = scene.renderFinalPicture(options);
        if (picture.isNull())
            return QStringLiteral("the render device gave no picture of %1 x %2 pixels")
                .arg(options.width).arg(options.height);
        smoothCapturedPicture(picture, request.smoothness);
    }
    const SaveResult saved = SavePictureByExtension(picture, output.file, saveOptions);
    if (!saved)
        return saved.error;
    return std::nullopt;
}

// --fit for one output: frames the scene for the output's size (the band between its
// free margins, where those are kept). Not framed is no failure: the picture is still
// drawn, where the camera was left.
void frameOutput(CoverScene &scene, const RenderRequest &request, const RenderOutput &output, QTextStream &err)
{
    const QSize size = output.preset.size - QSize(0, 2 * output.preset.keepFreeVertically);
    const FramingResult fit = fitSceneToPicture(scene, size, *request.fitMargin, request.smoothness);
    if (fit.reached)
        return;
    err << QStringLiteral("warning: --fit: %1; the camera is left at X %2, Y %3, zoom %4")
               .arg(fit.note)
               .arg(double(fit.cameraX))
               .arg(double(fit.cameraY))
               .arg(double(fit.cameraZoom));
    if (fit.scale != 1.0f)
        err << QStringLiteral(", the model scaled by %1").arg(double(fit.scale));
    if (request.presets.size() > 1)
        err << QStringLiteral(" (for %1)").arg(output.file);
    err << Qt::endl;
}

} // namespace

int runRender(const QStringList &arguments, QTextStream &, QTextStream &err)
{
    // Every failure is reported below as one line; the scene's own log lines would only
    // repeat it (QT_LOGGING_RULES still turns them back on).
    QLoggingCategory::setFilterRules(QStringLiteral(
        "vantrel.scene.debug=false\nvantrel.scene.warning=false\nvantrel.base.warning=false\nvantrel.faces.debug=false"));
    RenderRequest request;
    if (const std::optional<QString> problem = parseArguments(arguments, request))
        return cliFail(err, *problem);
    SceneSettings settings;
    if (const std::optional<QString> problem = buildSettings(request, settings))
        return cliFail(err, *problem);

    // A template's faces fill the model's slots (as assigning it in the program does);
    // faces given with --face take their place.
    QTemporaryDir templateFolder;
    if (!request.templateName.isEmpty()) {
        const int faceCount = static_cast<int>(request.model->faces.size());
        const ExtractedFaces extracted =
            extractTemplateFaces(request.library, request.templateName, templateFolder.path(), faceCount);
        if (!extracted.error.isEmpty())
            return cliFail(err, extracted.error);
        // A face of the template that cannot be put on the model would silently leave
        // its side blank; a face given with --face may stand in for it.
        for (auto it = extracted.skipped.cbegin(); it != extracted.skipped.cend(); ++it) {
            if (!request.faces.contains(it.key()))
                return cliFail(err, it.value());
        }
        for (auto it = extracted.files.cbegin(); it != extracted.files.cend(); ++it)
            request.faces.try_emplace(it.key(), it.value());
    }

    std::vector<RenderOutput> outputs;
    if (const std::optional<QString> problem = resolveOutputs(request, err, outputs))
        return cliFail(err, *problem);

    std::map<int, QImage> pictures;
    for (const auto &[face, file] : request.faces) {
        QString why;
        QImage picture = LoadPictureFile(file, &why);
        if (picture.isNull())
            return cliFail(err, QStringLiteral("cannot read the picture of face %1, %2: %3").arg(face).arg(file, why));
        pictures[face] = std::move(picture);
    }
    if (request.wrap.active()) {
        // The wrap's pictures go where no --face was given, as a template's do.
        BookFromWrap book;
        if (const std::optional<QString> problem = loadPrintWrap(request.wrap, *request.model, err, book))
            return cliFail(err, *problem);
        for (auto &[face, picture] : book.faces)
            pictures.try_emplace(face, std::move(picture));
        applyPrintWrapScale(book.scale, request.sets, settings);
    }

    // The same scene the 3D view draws through; the device starts at the live view's
    // size and the final picture sets its own target.
    const AppPaths paths = AppPaths::forUser();
    SilentPrompts prompts;
    CoverScene scene(paths, prompts);
    if (!scene.InitDevice([] { return createEglDevice(QSize(kFinalPictureSize, kFinalPictureSize)); }))
        return cliFail(err, QStringLiteral("no render device: %1").arg(scene.deviceFailureReason()));
    scene.settings() = settings;
    for (const auto &[face, picture] : pictures) {
        if (!scene.setFacePicture(face, picture))
            return cliFail(err, QStringLiteral("the render device could not take the picture of face %1").arg(face));
    }
    if (!scene.BuildModelGeometry())
        return cliFail(err, QStringLiteral("%1: %2").arg(kGeometryErrorText, scene.geometry()->lastError()));

    if (request.repeat > 0) {
        // Frames of the live view's kind at the picture's size; each is timed to its
        // read-back, which waits until the frame is drawn.
        Device &device = *scene.sceneDevice().device();
        const QSize size = outputs.front().preset.size;
        if (!device.setTarget(size, 1))
            return cliFail(err, QStringLiteral("the render device cannot draw %1 x %2 pixels").arg(size.width()).arg(size.height()));
        std::vector<double> times;
        QElapsedTimer timer;
        for (int i = 0; i < request.repeat; ++i) {
            timer.start();
            scene.drawFrame();
            device.readBack();
            times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
        err << QStringLiteral("frames=%1 median_ms=%2 p90_ms=%3")
                   .arg(request.repeat)
                   .arg(percentile(times, 0.5), 0, 'f', 2)
                   .arg(percentile(times, 0.9), 0, 'f', 2)
            << Qt::endl;
    }

    // Every output from the one scene: the first picture brings it to rest, the others
    // find it settled.
    PictureSaveOptions saveOptions;
    saveOptions.jpegQuality = request.quality ? *request.quality : SettingsStore().jpegQuality();
    saveOptions.dotsPerInch = request.dotsPerInch;
    const SceneSettings given = scene.settings();
    for (const RenderOutput &output : outputs) {
        if (request.fitMargin && !output.preset.flatFront) {
            // Each output is framed for its own proportions from the scene as given.
            scene.settings() = given;
            frameOutput(scene, request, output, err);
        }
        if (const std::optional<QString> problem = writeOutput(scene, request, output, pictures, saveOptions))
            return cliFail(err, *problem);
    }
    return 0;
}
