// vantrel-cli filter | rotate-flip | convert: the editor's filters, rotation and the
// program's picture reading and writing, on files. OUT is written through the same
// file-type table as every save in the program, and only once the whole picture is
// ready, so a failing command leaves nothing at OUT.
#include "cli/CliCommands.h"
#include "cli/ImagingCommands.h"

#include "base/Settings.h"
#include "imaging/FilterParameters.h"
#include "imaging/ImageFiles.h"
#include "imaging/PixelBlock.h"
#include "imaging/RotateFlip.h"
#include "imaging/UniformGenerator.h"

#include <QElapsedTimer>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

// "--name value" options and plain positional arguments, in any order.
struct ParsedArguments {
    std::map<QString, QString> options;
    QStringList positional;
    QString error;
};

ParsedArguments parseArguments(const QStringList &arguments, const QStringList &optionNames)
{
    ParsedArguments parsed;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument.startsWith(QLatin1String("--"))) {
            const QString name = argument.mid(2);
            if (!optionNames.contains(name)) {
                parsed.error = QStringLiteral("unknown option %1").arg(argument);
                return parsed;
            }
            if (i + 1 >= arguments.size()) {
                parsed.error = QStringLiteral("%1 needs a value").arg(argument);
                return parsed;
            }
            parsed.options[name] = arguments[++i];
        } else {
            parsed.positional << argument;
        }
    }
    return parsed;
}

// The integer value of an option, the fallback when it is absent; nullopt (with the
// error set) when it is not a number.
std::optional<int> integerOption(const ParsedArguments &parsed, const QString &name, int fallback, QString &error)
{
    const auto found = parsed.options.find(name);
    if (found == parsed.options.end())
        return fallback;
    bool ok = false;
    const int value = found->second.toInt(&ok);
    if (!ok) {
        error = QStringLiteral("--%1 needs a whole number, not \"%2\"").arg(name, found->second);
        return std::nullopt;
    }
    return value;
}

// The same cap as render's --repeat.
constexpr int kMaximumRepeat = 100000;

// Checks OUT before any work is done: its extension must have a writer.
bool checkOutputName(const QString &path, QString &error)
{
    if (path.isEmpty()) {
        error = QStringLiteral("the output file name is empty");
        return false;
    }
    if (FileTypeOfPath(path))
        return true;
    error = QStringLiteral("%1: the output extension must be bmp, png, jpg or gif").arg(path);
    return false;
}

bool loadInput(const QString &path, QImage &picture, QString &error)
{
    QString why;
    picture = LoadPictureFile(path, &why);
    if (!picture.isNull())
        return true;
    error = path.isEmpty() ? QStringLiteral("the input file name is empty")
                           : QStringLiteral("cannot read the picture %1: %2").arg(path, why);
    return false;
}

int writeOutput(const QImage &picture, const QString &path, int jpegQuality, QTextStream &err)
{
    const SaveResult saved = SavePictureByExtension(picture, path, jpegQuality);
    if (!saved)
        return cliFail(err, saved.error);
    return 0;
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

} // namespace

int runFilterCommand(const QStringList &arguments, QTextStream &, QTextStream &err)
{
    const ParsedArguments parsed =
        parseArguments(arguments, {QStringLiteral("s0"), QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("seed"),
                                   QStringLiteral("repeat")});
    if (!parsed.error.isEmpty())
        return cliFail(err, parsed.error);
    if (parsed.positional.size() != 3)
        return cliFail(err, QStringLiteral("usage: filter NAME [--s0 V] [--s1 V] [--s2 V] [--seed N] [--repeat N] IN OUT"));
    const QString &name = parsed.positional[0];
    const QString &in = parsed.positional[1];
    const QString &out = parsed.positional[2];

    const std::optional<FilterKind> kind = filterKindFromName(name);
    if (!kind)
        return cliFail(err, QStringLiteral("unknown filter \"%1\" (one of: %2)").arg(name, filterNames().join(QStringLiteral(", "))));
    QString error;
    ModifierValues sliders{};
    for (int i = 0; i < 3; ++i) {
        const QString option = QStringLiteral("s%1").arg(i);
        const std::optional<int> value = integerOption(parsed, option, 0, error);
        if (!value)
            return cliFail(err, error);
        // The browser's slider cannot go beyond its range: a value outside it is a mistake.
        const ModifierRange range = modifierRange(*kind, i);
        if (*value < range.minimum || *value > range.maximum)
            return cliFail(err, QStringLiteral("--%1 = %2 is outside %3 to %4 for %5")
                                    .arg(option)
                                    .arg(*value)
                                    .arg(range.minimum)
                                    .arg(range.maximum)
                                    .arg(filterNames().at(int(*kind))));
        sliders[std::size_t(i)] = *value;
    }
    const std::optional<int> seed = integerOption(parsed, QStringLiteral("seed"), -1, error);
    const std::optional<int> repeat = integerOption(parsed, QStringLiteral("repeat"), 0, error);
    if (!seed || !repeat)
        return cliFail(err, error);
    if (parsed.options.count(QStringLiteral("repeat")) && (*repeat < 1 || *repeat > kMaximumRepeat))
        return cliFail(err, QStringLiteral("--repeat must be a whole number from 1 to %1, not \"%2\"")
                                .arg(kMaximumRepeat)
                                .arg(parsed.options.at(QStringLiteral("repeat"))));
    if (!checkOutputName(out, error))
        return cliFail(err, error);
    QImage picture;
    if (!loadInput(in, picture, error))
        return cliFail(err, error);

    // Without --seed the sequence is the program's own, the same on every run.
    const auto random = parsed.options.count(QStringLiteral("seed"))
                            ? std::make_unique<SeededUniformGenerator>(std::uint32_t(*seed))
                            : std::make_unique<SeededUniformGenerator>();
    const FilterParameters parameters = deriveFilterParameters(*kind, sliders);
    const PixelBlock original = PixelBlock::fromPicture(picture);
    PixelBlock result = original;
    runFilter(result, parameters, *random);

    if (*repeat > 0) {
        // Timing of the filter alone, each run on a fresh copy of the picture.
        std::vector<double> times;
        for (int i = 0; i < *repeat; ++i) {
            PixelBlock block = original;
            QElapsedTimer timer;
            timer.start();
            runFilter(block, parameters, *random);
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        err << "median_ms=" << QString::number(medianOf(times), 'f', 3) << Qt::endl;
    }
    result.writeTo(picture);
    return writeOutput(picture, out, SettingsStore().jpegQuality(), err);
}

int runRotateFlipCommand(const QStringList &arguments, QTextStream &, QTextStream &err)
{
    const ParsedArguments parsed = parseArguments(arguments, {});
    if (!parsed.error.isEmpty())
        return cliFail(err, parsed.error);
    if (parsed.positional.size() != 3)
        return cliFail(err, QStringLiteral("usage: rotate-flip CODE IN OUT (CODE 1, 3, 4 or 6)"));
    bool ok = false;
    const int code = parsed.positional[0].toInt(&ok);
    if (!ok || (code != RotateFlipRotate90 && code != RotateFlipRotate270 && code != RotateFlipMirrorLeftRight &&
                code != RotateFlipMirrorTopBottom))
        return cliFail(err, QStringLiteral("rotate-flip code must be 1 (90° clockwise), 3 (90° anticlockwise), "
                                           "4 (mirror left-right) or 6 (mirror top-bottom), not \"%1\"")
                                .arg(parsed.positional[0]));
    QString error;
    if (!checkOutputName(parsed.positional[2], error))
        return cliFail(err, error);
    QImage picture;
    if (!loadInput(parsed.positional[1], picture, error))
        return cliFail(err, error);
    return writeOutput(RotateFlipPicture(picture, code), parsed.positional[2], SettingsStore().jpegQuality(), err);
}

int runConvertCommand(const QStringList &arguments, QTextStream &, QTextStream &err)
{
    const ParsedArguments parsed = parseArguments(arguments, {QStringLiteral("quality")});
    if (!parsed.error.isEmpty())
        return cliFail(err, parsed.error);
    if (parsed.positional.size() != 2)
        return cliFail(err, QStringLiteral("usage: convert [--quality Q] IN OUT"));
    QString error;
    const std::optional<int> quality = integerOption(parsed, QStringLiteral("quality"), SettingsStore().jpegQuality(), error);
    if (!quality)
        return cliFail(err, error);
    if (*quality < 0 || *quality > 100)
        return cliFail(err, QStringLiteral("--quality must be 0 to 100"));
    if (!checkOutputName(parsed.positional[1], error))
        return cliFail(err, error);
    QImage picture;
    if (!loadInput(parsed.positional[0], picture, error))
        return cliFail(err, error);
    return writeOutput(picture, parsed.positional[1], *quality, err);
}
