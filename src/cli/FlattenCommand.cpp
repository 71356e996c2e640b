// vantrel-cli flatten: a background with bitmap and text layers on it, flattened the way
// the image window flattens a document (MergeAllLayers). Each --layer or --text adds a
// layer in front of the ones before it; the options after it, up to the next layer,
// describe it. OUT is checked before any work and written only once the picture is done.
#include "cli/CliCommands.h"

#include "base/SafeFiles.h"
#include "base/Settings.h"
#include "editor/LayersSystem.h"
#include "editor/MergeLayers.h"
#include "editor/RasterLayer.h"
#include "imaging/ImageFiles.h"
#include "text/FontLayer.h"
#include "text/TextPath.h"
#include "text/TextShape.h"

#include <QFontDatabase>

#include <optional>
#include <vector>

int runFlatten(const QStringList &arguments, QTextStream &out, QTextStream &err);

namespace {

// Returned by parse whenever the command does not end up with exactly two plain arguments, so it
// is also what a bare `flatten` prints.
const QString kUsage = QStringLiteral(
    "usage: flatten BACKGROUND OUT [--frames] [--layer FILE | --text TEXT [--font NAME] [--pt N] "
    "[--style normal|raised|emboss] [--fill AARRGGBB] [--stroke AARRGGBB,W] [--shadow DX,DY,STRENGTH,DIR] "
    "[--rotate DEG] [--shape NAME]] [--at X,Y] [--box W,H] [--turn cw|ccw|h|v]... [--clip X,Y,X,Y,...]");

// One --layer or --text and its options, as given.
struct LayerRequest {
    // Chooses the branch in makeLayer: true builds a FontLayer from source as its text, false
    // loads source as a picture file into a RasterLayer.
    bool isText = false;
    QString source; // the file or the text
    // Passed to setPosition as given; (0,0) when --at is absent.
    QPointF at;
    // When set, replaces the measured text size or picture size as the layer's dimensions.
    std::optional<QSizeF> box;
    // Applied in command-line order after size and position, so `--turn cw --turn h` turns first
    // and flips second.
    std::vector<LayerTurn> turns;
    // At least three points, as checked in applyOption. Only bitmap layers accept it, and a later
    // --clip replaces an earlier one.
    std::optional<QPolygonF> clip;
    QString fontName = QStringLiteral("Liberation Sans");
    int points = 30;
    // Holds the index found in applyOption's style list (raised 0, emboss 1, normal 2) and is
    // copied into FontLayer::TextStyle unchanged.
    int style = FontLayer::Normal;
    QRgb fill = 0xFF000080;
    QRgb stroke = 0xFF000080;
    // Range 0 to 150, checked with the colour as one --stroke value.
    int strokeWidth = 1;
    // Stays false unless --shadow is given. The offset, strength and direction defaults are still
    // passed to the layer either way.
    bool shadow = false;
    float shadowX = 5, shadowY = 5;
    int shadowStrength = 50, shadowDirection = 0;
    // Whole degrees, used for both the layer's rotation value and its transform.
    int rotation = 0;
    std::optional<int> shapePreset; // bent along this preset shape
};

// positional gathers every argument not starting with "--", wherever it appears. parse requires
// exactly two: BACKGROUND then OUT. layers keeps command-line order, which is also the order they
// are added to the stack.
struct FlattenRequest {
    QStringList positional;
    bool frames = false;
    std::vector<LayerRequest> layers;
};

// Comma-separated numbers; nullopt unless there are exactly count of them (count 0: any
// number of them).
std::optional<std::vector<double>> numbers(const QString &value, int count)
{
    const QStringList parts = value.split(QLatin1Char(','));
    if (count > 0 && parts.size() != count)
        return std::nullopt;
    std::vector<double> result;
    for (const QString &part : parts) {
        bool ok = false;
        const double number = part.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(number))
            return std::nullopt;
        result.push_back(number);
    }
    return result;
}

std::optional<QRgb> colour(const QString &value)
{
    // Exactly eight hex digits are required, so the parsed value always fits in 32 bits and the
    // alpha byte is always given.
    if (value.size() != 8)
        return std::nullopt;
    bool ok = false;
    const uint argb = value.toUInt(&ok, 16);
    return ok ? std::optional<QRgb>(argb) : std::nullopt;
}

std::optional<int> wholeNumber(const QString &value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// Applies one option to the layer it follows; an error text when the value is bad or the
// option does not belong to that kind of layer.
QString applyOption(LayerRequest &layer, const QString &name, const QString &value)
{
    const auto bad = [&](const QString &expected) {
        return QStringLiteral("--%1 needs %2, not \"%3\"").arg(name, expected, value);
    };
    // Options in this list are refused on bitmap layers, and --clip is refused on text layers.
    // --at, --box and --turn apply to both. These checks run before the value is parsed, so a
    // misplaced option is reported even when its value is valid.
    static const QStringList textOnly = {QStringLiteral("font"), QStringLiteral("pt"), QStringLiteral("style"),
                                         QStringLiteral("fill"), QStringLiteral("stroke"), QStringLiteral("shadow"),
                                         QStringLiteral("rotate"), QStringLiteral("shape")};
    if (textOnly.contains(name) && !layer.isText)
        return QStringLiteral("--%1 applies to --text layers only").arg(name);
    if (name == QLatin1String("clip") && layer.isText)
        return QStringLiteral("--clip applies to --layer layers only");

    if (name == QLatin1String("at")) {
        const auto v = numbers(value, 2);
        if (!v)
            return bad(QStringLiteral("X,Y"));
        layer.at = QPointF((*v)[0], (*v)[1]);
    } else if (name == QLatin1String("box")) {
        const auto v = numbers(value, 2);
        if (!v || (*v)[0] <= 0 || (*v)[1] <= 0)
            return bad(QStringLiteral("a positive W,H"));
        layer.box = QSizeF((*v)[0], (*v)[1]);
    } else if (name == QLatin1String("turn")) {
        static const QStringList names = {QStringLiteral("cw"), QStringLiteral("ccw"), QStringLiteral("h"), QStringLiteral("v")};
        static const LayerTurn turns[] = {LayerTurn::Clockwise, LayerTurn::Anticlockwise, LayerTurn::FlipHorizontal,
                                          LayerTurn::FlipVertical};
        // The match is case sensitive, and names and turns share positions: "h" is index 2, which
        // is FlipHorizontal.
        const qsizetype index = names.indexOf(value);
        if (index < 0)
            return bad(QStringLiteral("cw, ccw, h or v"));
        layer.turns.push_back(turns[index]);
    } else if (name == QLatin1String("clip")) {
        const auto v = numbers(value, 0);
        // An even count of at least six is required: "0,0,10,0,0,10" makes a triangle, while
        // "0,0,10,0" and "0,0,10,0,5" are refused.
        if (!v || v->size() < 6 || v->size() % 2)
            return bad(QStringLiteral("three or more points X,Y,X,Y,..."));
        QPolygonF polygon;
        for (std::size_t i = 0; i < v->size(); i += 2)
            polygon << QPointF((*v)[i], (*v)[i + 1]);
        layer.clip = polygon;
    } else if (name == QLatin1String("font")) {
        // The family is matched in any case but stored as typed, so QFont receives the user's
        // spelling.
        if (!QFontDatabase::families().contains(value, Qt::CaseInsensitive))
            return QStringLiteral("font \"%1\" is not installed").arg(value);
        layer.fontName = value;
    } else if (name == QLatin1String("pt")) {
        const auto v = wholeNumber(value);
        if (!v || *v < 1 || *v > 1000)
            return bad(QStringLiteral("a size of 1 to 1000 points"));
        layer.points = *v;
    } else if (name == QLatin1String("style")) {
        static const QStringList styles = {QStringLiteral("raised"), QStringLiteral("emboss"), QStringLiteral("normal")};
        const qsizetype index = styles.indexOf(value);
        if (index < 0)
            return bad(QStringLiteral("normal, raised or emboss"));
        // The index goes straight into the layer, so this list's order sets the style numbers.
        layer.style = int(index);
    } else if (name == QLatin1String("fill")) {
        const auto c = colour(value);
        if (!c)
            return bad(QStringLiteral("a colour AARRGGBB"));
        layer.fill = *c;
    } else if (name == QLatin1String("stroke")) {
        const QStringList parts = value.split(QLatin1Char(','));
        // Both halves must be present: "FF000000,3" sets the colour and width 3, while "FF000000"
        // alone is refused.
        const auto c = parts.size() == 2 ? colour(parts[0]) : std::nullopt;
        const auto w = parts.size() == 2 ? wholeNumber(parts[1]) : std::nullopt;
        if (!c || !w || *w < 0 || *w > 150)
            return bad(QStringLiteral("AARRGGBB,W with W from 0 to 150"));
        layer.stroke = *c;
        layer.strokeWidth = *w;
    } else if (name == QLatin1String("shadow")) {
        const auto v = numbers(value, 4);
        // The offsets may be any finite numbers. Strength and direction must be whole and within
        // range: "5,5,50,0" is accepted, while "5,5,50.5,0" and "5,5,50,95" are refused.
        if (!v || (*v)[2] < 0 || (*v)[2] > 255 || (*v)[3] < -90 || (*v)[3] > 90 || (*v)[2] != int((*v)[2]) ||
            (*v)[3] != int((*v)[3]))
            return bad(QStringLiteral("DX,DY,STRENGTH,DIR with STRENGTH 0..255 and DIR -90..90"));
        layer.shadow = true;
        layer.shadowX = float((*v)[0]);
        layer.shadowY = float((*v)[1]);
        layer.shadowStrength = int((*v)[2]);
        layer.shadowDirection = int((*v)[3]);
    } else if (name == QLatin1String("rotate")) {
        const auto v = wholeNumber(value);
        if (!v)
            return bad(QStringLiteral("whole degrees"));
        layer.rotation = *v;
    } else if (name == QLatin1String("shape")) {
        // shapePresetIndex gives nullopt for an unknown name, and the error then lists every
        // accepted name.
        layer.shapePreset = shapePresetIndex(value);
        if (!layer.shapePreset)
            return bad(QStringLiteral("one of \"%1\"").arg(shapePresetNames().join(QStringLiteral("\", \""))));
    } else {
        return QStringLiteral("unknown option --%1").arg(name);
    }
    // An empty string means the option was applied.
    return {};
}

QString parse(const QStringList &arguments, FlattenRequest &request)
{
    // Each option except --frames consumes the next argument as its value, even if that argument
    // starts with "--". For example, `--text --at` makes "--at" the text.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!argument.startsWith(QLatin1String("--"))) {
            request.positional << argument;
            continue;
        }
        const QString name = argument.mid(2);
        // --frames takes no value and may appear anywhere, including between layers, without
        // ending the current layer's options.
        if (name == QLatin1String("frames")) {
            request.frames = true;
            continue;
        }
        if (i + 1 >= arguments.size())
            return QStringLiteral("%1 needs a value").arg(argument);
        const QString &value = arguments[++i];
        // Each --layer or --text starts a new request. Every later option, up to the next one of
        // these, is applied to request.layers.back().
        if (name == QLatin1String("layer") || name == QLatin1String("text")) {
            LayerRequest layer;
            layer.isText = name == QLatin1String("text");
            layer.source = value;
            request.layers.push_back(layer);
            continue;
        }
        // Options given before the first layer have nothing to describe, for example `--at 1,2
        // --layer a.png`.
        if (request.layers.empty())
            return QStringLiteral("%1 must follow a --layer or --text").arg(argument);
        const QString error = applyOption(request.layers.back(), name, value);
        if (!error.isEmpty())
            return error;
    }
    if (request.positional.size() != 2)
        return kUsage;
    return {};
}

// Returns a layer sized, positioned and turned from the request. error is written only when
// nullptr is returned, which happens only when a bitmap file cannot be read.
std::shared_ptr<Layer> makeLayer(const LayerRequest &request, QString &error)
{
    std::shared_ptr<Layer> layer;
    QSizeF size;
    if (request.isText) {
        auto text = std::make_shared<FontLayer>();
        QFont font(request.fontName);
        font.setPointSize(request.points);
        // Text layers are always bold, whatever the font name.
        font.setBold(true);
        text->setFont(font);
        text->setText(request.source);
        // The outline path is built centre-aligned from the same font that was measured below, so
        // path and dimensions agree.
        text->TextPath = CreateTextPath(font, request.source, TextAlignCentre);
        text->TextStyle = request.style;
        text->setColorARGB(request.fill);
        text->setStrokeColor(request.stroke);
        text->setStrokeWidth(request.strokeWidth);
        text->setShowShadow(request.shadow);
        text->setShadowOffset(request.shadowX, request.shadowY);
        text->setShadowStrength(request.shadowStrength);
        text->setShadowDirection(request.shadowDirection);
        text->setRotation(request.rotation);
        // Rotation is stored both as the layer's rotation value and as its transform.
        text->setTransform(QTransform().rotate(request.rotation));
        // The text shape is enabled only when --shape names a preset. Without one, the layer keeps
        // its own default shape.
        if (request.shapePreset) {
            TextShape shape;
            shape.applyPreset(*request.shapePreset);
            shape.enabled = true;
            text->setTextShape(shape);
        }
        // The measured size does not account for rotation, and --box, if given, replaces it.
        size = QSizeF(measureText(font, request.source));
        layer = text;
    } else {
        QString reason;
        const QImage picture = LoadLayerPictureFile(request.source, &reason);
        if (picture.isNull()) {
            error = QStringLiteral("%1: cannot read this picture (%2)").arg(request.source, reason);
            return nullptr;
        }
        auto raster = std::make_shared<RasterLayer>();
        raster->setPicture(picture);
        if (request.clip) {
            QPainterPath clip;
            clip.addPolygon(*request.clip);
            // Closing the subpath joins the last point back to the first, so the clip is a closed
            // area.
            clip.closeSubpath();
            raster->setClipPath(clip);
        }
        size = QSizeF(picture.size());
        layer = raster;
    }
    // For example, a 200 x 100 picture with `--box 50,50` gets dimensions 50 x 50.
    if (request.box)
        size = *request.box;
    layer->setDimensions(float(size.width()), float(size.height()));
    layer->setPosition(float(request.at.x()), float(request.at.y()));
    // Turns come after dimensions and position are set, so each turn acts on the final box.
    for (const LayerTurn turn : request.turns)
        turnLayer(*layer, turn);
    layer->setOrder(1);
    return layer;
}

} // namespace

// Work happens in this order: parse, check OUT's extension, check and load the background, build
// every layer, merge, and save. Any failure before the save leaves OUT untouched. The output
// stream is not used.
int runFlatten(const QStringList &arguments, QTextStream &, QTextStream &err)
{
    FlattenRequest request;
    const QString error = parse(arguments, request);
    if (!error.isEmpty())
        return cliFail(err, error);
    const QString &backgroundPath = request.positional[0];
    const QString &outPath = request.positional[1];
    // The extension is checked before any file is read, so a bad OUT fails without loading
    // anything.
    if (!FileTypeOfPath(outPath))
        return cliFail(err, QStringLiteral("%1: the output extension must be bmp, png, jpg or gif").arg(outPath));

    // An empty reason means the path is a regular file.
    const QString notAFile = whyNotRegularFile(backgroundPath);
    if (!notAFile.isEmpty())
        return cliFail(err, QStringLiteral("%1: %2").arg(backgroundPath, notAFile));
    const QImage background = LoadPictureFile(backgroundPath);
    if (background.isNull())
        return cliFail(err, QStringLiteral("%1: cannot read this picture").arg(backgroundPath));

    LayersSystem stack;
    for (const LayerRequest &layerRequest : request.layers) {
        QString layerError;
        const std::shared_ptr<Layer> layer = makeLayer(layerRequest, layerError);
        // The first layer that fails stops the command before anything is merged.
        if (!layer)
            return cliFail(err, layerError);
        stack.AddLayer(layer);
    }
    // With --frames, the layer at order 1 is selected and the merge paints it as on screen. The
    // isEmpty test keeps layerAt(1) from being asked for when no layers exist.
    if (request.frames && !stack.isEmpty())
        stack.SelectLayer(stack.layerAt(1));

    const QImage flattened =
        MergeAllLayers(background, stack, request.frames ? LayerPainting::AsOnScreen : LayerPainting::Content);
    // The JPEG quality comes from the stored settings, as for other saves.
    const SaveResult saved = SavePictureByExtension(flattened, outPath, SettingsStore().jpegQuality());
    if (!saved)
        return cliFail(err, saved.error);
    return 0;
}
