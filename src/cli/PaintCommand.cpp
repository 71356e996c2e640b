// vantrel-cli paint: a document driven by mouse steps through the same canvas input the
// image window uses, with the tool settings and colour box given as options. Writes the
// flattened picture and prints the layers the steps made and the colour box's colours.
#include "cli/CliCommands.h"

#include "base/Prompts.h"
#include "base/Settings.h"
#include "editor/ColourBox.h"
#include "editor/ImageDocument.h"
#include "editor/Layer.h"
#include "editor/tools/CanvasInput.h"
#include "editor/tools/ToolSettings.h"
#include "imaging/ImageFiles.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

int runPaint(const QStringList &arguments, QTextStream &out, QTextStream &err);

namespace {

// A Tool step uses only tool. Press, Move and Release use at and button, where button holds a
// button code and 0 means none.
struct Step {
    enum Kind { Tool, Press, Move, Release } kind = Tool;
    int tool = 0;
    QPointF at;
    int button = 0;
};

struct Setting {
    QString key;
    QString value;
};

// Exactly one of in and size is given. settings are applied in the given order. repeat 0 means a
// single run with no timing line. out is the last plain argument.
struct PaintRequest {
    QString in;
    QSize size;
    double factor = 1.0;
    std::vector<Setting> settings;
    int repeat = 0;
    std::vector<Step> steps;
    QString out;
};

std::optional<int> wholeNumber(const QString &value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// A name from the list (any case, spaces optional) or its index.
std::optional<int> named(const QString &value, const QStringList &names)
{
    // A number is always taken as an index, so "7" fails for a five-name list instead of being
    // matched as a name.
    if (const auto number = wholeNumber(value))
        return *number >= 0 && *number < names.size() ? number : std::nullopt;
    // Names are compared without spaces and in lower case, so "left slash", "LeftSlash" and "1"
    // all pick the same PenTip.
    const auto simple = [](QString text) { return text.remove(QLatin1Char(' ')).toLower(); };
    for (int i = 0; i < names.size(); ++i)
        if (simple(names[i]) == simple(value))
            return i;
    return std::nullopt;
}

QString parseStep(const QString &text, Step &step)
{
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    const QString name = text.left(equals);
    const QString value = text.mid(equals + 1);
    if (equals < 0)
        return QStringLiteral("\"%1\" is not a step (tool=N, press=X,Y, move=X,Y, release=X,Y)").arg(text);
    if (name == QLatin1String("tool")) {
        const auto tool = wholeNumber(value);
        // ToolId::Pointer through ToolId::Text pass the range check, and Text is then refused on
        // its own.
        if (!tool || *tool < ToolId::Pointer || *tool > ToolId::Text)
            return QStringLiteral("tool=%1: the tool is a number from 12 to 23").arg(value);
        if (*tool == ToolId::Text)
            return QStringLiteral("tool=24: the Text tool needs its dialog and cannot run here");
        step.kind = Step::Tool;
        step.tool = *tool;
        return {};
    }
    static const QStringList kinds = {QStringLiteral("press"), QStringLiteral("move"), QStringLiteral("release")};
    const qsizetype kind = kinds.indexOf(name);
    if (kind < 0)
        return QStringLiteral("\"%1\" is not a step (tool=N, press=X,Y, move=X,Y, release=X,Y)").arg(text);
    // This assumes Press, Move and Release are consecutive and in the same order as the kinds
    // list: "move" is index 1, so it gives Press + 1, which is Move.
    step.kind = Step::Kind(Step::Press + kind);
    const QStringList parts = value.split(QLatin1Char(','));
    bool okX = false, okY = false;
    const double x = parts.value(0).toDouble(&okX);
    const double y = parts.value(1).toDouble(&okY);
    // Two or three parts are allowed, the third being the button. "press=10,20,left,x" and
    // "press=10" are refused.
    if (parts.size() < 2 || parts.size() > 3 || !okX || !okY || !std::isfinite(x) || !std::isfinite(y))
        return QStringLiteral("%1: needs X,Y[,left|right|middle|none]").arg(text);
    step.at = QPointF(x, y);
    static const QStringList buttons = {QStringLiteral("none"), QStringLiteral("left"), QStringLiteral("right"),
                                        QStringLiteral("middle")};
    static const int codes[] = {0, LeftButton, RightButton, MiddleButton};
    // Without a third part the button is left: "press=10,20" presses left, and "move=10,20,none"
    // moves with button 0.
    const qsizetype button = buttons.indexOf(parts.value(2, QStringLiteral("left")));
    if (button < 0)
        return QStringLiteral("%1: the button is left, right, middle or none").arg(text);
    if (button == 0 && step.kind != Step::Move)
        return QStringLiteral("%1: only a move can have no button").arg(text);
    step.button = codes[button];
    return {};
}

QString parse(const QStringList &arguments, PaintRequest &request)
{
    QStringList positional;
    // Every "--" option here takes a value. The steps and OUT are plain arguments, so they may be
    // mixed with options.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!argument.startsWith(QLatin1String("--"))) {
            positional << argument;
            continue;
        }
        if (i + 1 >= arguments.size())
            return QStringLiteral("%1 needs a value").arg(argument);
        const QString value = arguments[++i];
        if (argument == QLatin1String("--in")) {
            request.in = value;
        } else if (argument == QLatin1String("--size")) {
            const QStringList parts = value.split(QLatin1Char('x'));
            const auto w = wholeNumber(parts.value(0));
            const auto h = wholeNumber(parts.value(1));
            if (parts.size() != 2 || !w || !h || *w < 1 || *h < 1 || *w > 10000 || *h > 10000)
                return QStringLiteral("--size needs WxH from 1x1 to 10000x10000, not \"%1\"").arg(value);
            request.size = QSize(*w, *h);
        } else if (argument == QLatin1String("--factor")) {
            bool ok = false;
            request.factor = value.toDouble(&ok);
            // The range test is negated so that NaN, which fails every comparison, is refused too.
            if (!ok || !(request.factor >= 0.125 && request.factor <= 32))
                return QStringLiteral("--factor needs a zoom from 0.125 to 32, not \"%1\"").arg(value);
        } else if (argument == QLatin1String("--set")) {
            const qsizetype equals = value.indexOf(QLatin1Char('='));
            // This refuses a missing '=' (-1) and an empty key (0). An empty value is kept and
            // judged later by applySetting.
            if (equals < 1)
                return QStringLiteral("--set needs KEY=VALUE, not \"%1\"").arg(value);
            request.settings.push_back({value.left(equals), value.mid(equals + 1)});
        } else if (argument == QLatin1String("--repeat")) {
            const auto n = wholeNumber(value);
            if (!n || *n < 1)
                return QStringLiteral("--repeat needs a positive count, not \"%1\"").arg(value);
            request.repeat = *n;
        } else {
            return QStringLiteral("unknown option %1").arg(argument);
        }
    }
    // A default QSize is empty, so giving both --in and --size, or neither, ends here.
    if (request.in.isEmpty() == request.size.isEmpty())
        return QStringLiteral("give either --in FILE or --size WxH");
    if (positional.size() < 2)
        return QStringLiteral("give at least one STEP and then OUT");
    // The last plain argument is OUT. The rest are parsed as steps in order, and the first bad
    // step stops the parse.
    request.out = positional.takeLast();
    for (const QString &text : positional) {
        Step step;
        if (const QString error = parseStep(text, step); !error.isEmpty())
            return error;
        request.steps.push_back(step);
    }
    return {};
}

QString applySetting(const Setting &setting, ToolSettings &tools, ColourBox &colours)
{
    const QString &key = setting.key;
    const QString &value = setting.value;
    const auto bad = [&](const QString &expected) {
        return QStringLiteral("--set %1 needs %2, not \"%3\"").arg(key, expected, value);
    };
    // SliderN selects the Nth field. Any whole number is stored as given, with no range check
    // here.
    int *sliders[] = {&tools.Slider1, &tools.Slider2, &tools.Slider3, &tools.Slider4, &tools.Slider5, &tools.Slider6};
    for (int i = 0; i < 6; ++i) {
        if (key != QStringLiteral("Slider%1").arg(i + 1))
            continue;
        const auto number = wholeNumber(value);
        if (!number)
            return bad(QStringLiteral("a whole number"));
        *sliders[i] = *number;
        return {};
    }
    if (key == QLatin1String("PenTip")) {
        const auto tip = named(value, {QStringLiteral("Round"), QStringLiteral("Left Slash"), QStringLiteral("Right Slash"),
                                       QStringLiteral("Horizontal Bar"), QStringLiteral("Vertical Bar")});
        if (!tip)
            return bad(QStringLiteral("Round, Left Slash, Right Slash, Horizontal Bar, Vertical Bar or 0..4"));
        tools.penTip = PenTip(*tip);
    } else if (key == QLatin1String("ShapeKind")) {
        const auto kind = named(value, {QStringLiteral("Square"), QStringLiteral("Rectangle"), QStringLiteral("Circle"),
                                        QStringLiteral("Oval")});
        if (!kind)
            return bad(QStringLiteral("Square, Rectangle, Circle, Oval or 0..3"));
        tools.shapeKind = ShapeKind(*kind);
    } else if (key == QLatin1String("Effect")) {
        const auto effect = named(value, {QStringLiteral("Brighten"), QStringLiteral("Darken"), QStringLiteral("Add Red"),
                                          QStringLiteral("Add Green"), QStringLiteral("Add Blue")});
        if (!effect)
            return bad(QStringLiteral("Brighten, Darken, Add Red, Add Green, Add Blue or 0..4"));
        tools.effect = EffectKind(*effect);
    } else if (key == QLatin1String("Filled") || key == QLatin1String("CutAndDrag")) {
        // Only the exact lowercase words true and false are accepted.
        if (value != QLatin1String("true") && value != QLatin1String("false"))
            return bad(QStringLiteral("true or false"));
        (key == QLatin1String("Filled") ? tools.filled : tools.cutAndDrag) = value == QLatin1String("true");
    } else if (key == QLatin1String("Foreground") || key == QLatin1String("Background")) {
        const QColor colour = QColor::fromString(value);
        // QColor would also accept names and short forms, but only the seven-character "#RRGGBB"
        // form passes. "#abc" and "red" are refused.
        if (value.size() != 7 || !value.startsWith(QLatin1Char('#')) || !colour.isValid())
            return bad(QStringLiteral("a colour #RRGGBB"));
        colours.setColour(key == QLatin1String("Foreground") ? ColourBox::Foreground : ColourBox::Background, colour);
    } else {
        return QStringLiteral("--set: unknown key \"%1\" (Slider1..Slider6, PenTip, ShapeKind, Filled, CutAndDrag, "
                              "Effect, Foreground, Background)")
            .arg(key);
    }
    return {};
}

struct PaintResult {
    QImage flattened;
    QStringList lines; // the layers, then the colours
    QString error;
};

// Each call builds a new document, tool settings and colour box, so repeated runs all start from
// the same state. The first bad setting ends the run before any step.
PaintResult paintOnce(const PaintRequest &request, const QString &historyFolder)
{
    PaintResult result;
    SilentPrompts prompts;
    ImageDocument document(historyFolder, prompts);
    if (!request.in.isEmpty()) {
        QString reason;
        if (!document.openPicture(request.in, &reason)) {
            result.error = QStringLiteral("%1: %2").arg(request.in, reason.isEmpty() ? QStringLiteral("cannot read this picture") : reason);
            return result;
        }
    } else {
        // A new picture of the requested size on white.
        document.newPicture(request.size, Qt::white);
    }
    ToolSettings tools;
    ColourBox colours;
    for (const Setting &setting : request.settings) {
        result.error = applySetting(setting, tools, colours);
        if (!result.error.isEmpty())
            return result;
    }
    NoToolUi ui;
    double factor = request.factor;
    // Steps act with the Pointer tool until a tool step chooses another.
    int tool = ToolId::Pointer;
    // The lambdas capture factor, tool and document by reference, so zoom and tool changes made by
    // steps are seen by later input. At factor 1 a 300 x 200 document gives a 300 x 200 view, and
    // one zoom in makes it 600 x 400.
    CanvasInput input(ToolContext{
        document, tools, colours, ui,
        [&] {
            const QSize size = document.size();
            return ToolView{factor, QPoint(0, 0), QSize(int(size.width() * factor), int(size.height() * factor))};
        },
        [&](bool in, int, int) { factor = std::clamp(in ? factor * 2 : factor / 2, 0.125, 32.0); }, [&] { return tool; }});
    for (const Step &step : request.steps) {
        switch (step.kind) {
        case Step::Tool:
            tool = step.tool;
            // Choosing PolyLine starts a new polyline, as its button does.
            if (tool == ToolId::PolyLine)
                input.startPolyline();
            break;
        case Step::Press:
            input.press(step.button, step.at);
            break;
        case Step::Move:
            input.move(step.button, step.at);
            break;
        case Step::Release:
            input.release(step.button, step.at);
            break;
        }
    }
    // The document is merged only after every step has run.
    result.flattened = document.MergeAllLayers();
    const LayersSystem &layers = document.layers();
    // Each layer becomes one tab-separated line: order, x, y, width, height, then each clip point
    // as "x,y" when the layer has a clip.
    for (int order = 1; order <= layers.count(); ++order) {
        const auto layer = layers.layerAt(order);
        float x = 0, y = 0, width = 0, height = 0;
        layer->getPosition(x, y);
        layer->getDimensions(width, height);
        QStringList fields{QString::number(order), QString::number(x), QString::number(y), QString::number(width),
                           QString::number(height)};
        if (const auto clip = layer->getClipPath())
            for (const QPolygonF &polygon : clip->toSubpathPolygons())
                for (const QPointF &point : polygon)
                    fields << QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
        result.lines << fields.join(QLatin1Char('\t'));
    }
    const char *names[] = {"Foreground", "Background", "Current"};
    // Colour indices 0, 1 and 2 are printed as Foreground, Background and Current, in upper-case
    // #RRGGBB form.
    for (int i = 0; i < 3; ++i)
        result.lines << QStringLiteral("%1\t%2").arg(QLatin1String(names[i]), colours.colour(i).name().toUpper());
    return result;
}

} // namespace

int runPaint(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    PaintRequest request;
    if (const QString error = parse(arguments, request); !error.isEmpty())
        return cliFail(err, error);
    if (!FileTypeOfPath(request.out))
        return cliFail(err, QStringLiteral("%1: the output extension must be bmp, png, jpg or gif").arg(request.out));
    // One temporary folder holds the undo history for every run and is removed when history goes
    // out of scope.
    QTemporaryDir history;
    if (!history.isValid())
        return cliFail(err, QStringLiteral("no temporary folder for the undo history: %1").arg(history.errorString()));

    std::vector<double> times;
    PaintResult result;
    // The command always runs at least once. With --repeat N it runs N times, and the first error
    // ends the command without saving.
    for (int run = 0; run < std::max(1, request.repeat); ++run) {
        QElapsedTimer timer;
        timer.start();
        result = paintOnce(request, history.path());
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!result.error.isEmpty())
            return cliFail(err, result.error);
    }
    // Only the last run's picture is saved and only its lines are printed.
    const SaveResult saved = SavePictureByExtension(result.flattened, request.out, SettingsStore().jpegQuality());
    if (!saved)
        return cliFail(err, saved.error);
    for (const QString &line : result.lines)
        out << line << '\n';
    if (request.repeat > 0) {
        std::sort(times.begin(), times.end());
        // After sorting, the middle entry is printed. With an even count it is the upper middle:
        // four runs print the third fastest.
        out << "median_ms=" << times[times.size() / 2] << '\n';
    }
    out.flush();
    return 0;
}
