#include "scene/OutputPresets.h"

#include "base/AppPaths.h"
#include "base/SafeFiles.h"
#include "scene/Catalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace {

// A presets file is a short list; anything larger is not one.
constexpr qint64 kMaximumFileBytes = 1024 * 1024;

// 1-based line of a byte offset.
int lineAt(const QByteArray &bytes, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, bytes.size());
    return static_cast<int>(std::count(bytes.cbegin(), bytes.cbegin() + offset, '\n')) + 1;
}

// The line of the index-th object in the file, counting the '{' that open objects below
// the list; the parser keeps no positions. 0 when not found.
int lineOfEntry(const QByteArray &bytes, int index)
{
    int depth = 0, seen = -1;
    bool inString = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // The file's object, the list, then the entries.
            if (c == '{' && depth == 2 && ++seen == index)
                return lineAt(bytes, i);
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return 0;
}

std::optional<int> wholeNumber(const QJsonValue &value, int minimum, int maximum)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != static_cast<double>(static_cast<int>(number)) || number < minimum || number > maximum)
        return std::nullopt;
    return static_cast<int>(number);
}

// The entry as a preset, or why it is not one.
std::optional<OutputPreset> presetFrom(const QJsonValue &value, QString &why)
{
    if (!value.isObject()) {
        why = QStringLiteral("a preset is an object with name, width and height");
        return std::nullopt;
    }
    const QJsonObject entry = value.toObject();
    OutputPreset preset;
    preset.name = entry.value(QLatin1String("name")).toString();
    static const QRegularExpression namePattern(QStringLiteral("^[a-z0-9_-]+$"));
    if (!namePattern.match(preset.name).hasMatch()) {
        why = QStringLiteral("the name must be lower case letters, digits, '-' or '_', not \"%1\"").arg(preset.name);
        return std::nullopt;
    }
    const std::optional<int> width =
        wholeNumber(entry.value(QLatin1String("width")), kMinimumPictureSide, kMaximumPictureSide);
    const std::optional<int> height =
        wholeNumber(entry.value(QLatin1String("height")), kMinimumPictureSide, kMaximumPictureSide);
    if (!width || !height) {
        why = QStringLiteral("preset \"%1\": width and height must be whole numbers from %2 to %3")
                  .arg(preset.name).arg(kMinimumPictureSide).arg(kMaximumPictureSide);
        return std::nullopt;
    }
    preset.size = QSize(*width, *height);
    if (const QJsonValue free = entry.value(QLatin1String("keepFreeVertically")); !free.isUndefined()) {
        const std::optional<int> pixels = wholeNumber(free, 0, (*height - kMinimumPictureSide) / 2);
        if (!pixels) {
            why = QStringLiteral("preset \"%1\": keepFreeVertically must be a whole number from 0 to %2")
                      .arg(preset.name).arg((*height - kMinimumPictureSide) / 2);
            return std::nullopt;
        }
        preset.keepFreeVertically = *pixels;
    }
    for (const auto &[key, flag] : {std::pair{QLatin1String("flatFront"), &preset.flatFront},
                                    std::pair{QLatin1String("transparent"), &preset.transparencyAllowed}}) {
        const QJsonValue on = entry.value(key);
        if (on.isUndefined())
            continue;
        if (!on.isBool()) {
            why = QStringLiteral("preset \"%1\": %2 must be true or false").arg(preset.name, key);
            return std::nullopt;
        }
        *flag = on.toBool();
    }
    preset.description = entry.value(QLatin1String("description")).toString();
    return preset;
}

// Reads one file into list: entries replace those of the same name. A missing user file
// is no problem; a missing shipped file is.
void readInto(OutputPresetList &list, const QString &file, bool mayBeMissing)
{
    if (file.isEmpty())
        return;
    QByteArray bytes;
    QString reason;
    if (!readRegularFile(file, kMaximumFileBytes, bytes, &reason)) {
        if (!(mayBeMissing && whyNotRegularFile(file) == QLatin1String("does not exist")))
            list.warnings << QStringLiteral("%1: cannot read the presets: %2").arg(file, reason);
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        list.warnings << QStringLiteral("%1:%2: not a presets file (%3); its presets are left out")
                             .arg(file).arg(lineAt(bytes, error.offset)).arg(error.errorString());
        return;
    }
    const QJsonValue entries = document.object().value(QLatin1String("presets"));
    if (!entries.isArray()) {
        list.warnings << QStringLiteral("%1:1: a presets file holds {\"presets\": [...]}; its presets are left out")
                             .arg(file);
        return;
    }
    const QJsonArray array = entries.toArray();
    for (int i = 0; i < array.size(); ++i) {
        QString why;
        std::optional<OutputPreset> preset = presetFrom(array[i], why);
        if (!preset) {
            list.warnings << QStringLiteral("%1:%2: %3; the preset is left out")
                                 .arg(file).arg(lineOfEntry(bytes, i)).arg(why);
            continue;
        }
        const auto same = std::find_if(list.presets.begin(), list.presets.end(),
                                       [&](const OutputPreset &p) { return p.name == preset->name; });
        if (same != list.presets.end())
            *same = std::move(*preset);
        else
            list.presets.push_back(std::move(*preset));
    }
}

} // namespace

const OutputPreset *OutputPresetList::find(const QString &name) const
{
    const auto found = std::find_if(presets.cbegin(), presets.cend(),
                                    [&](const OutputPreset &p) { return p.name == name.toLower(); });
    return found == presets.cend() ? nullptr : &*found;
}

OutputPresetList readOutputPresets(const QString &shippedFile, const QString &userFile)
{
    OutputPresetList list;
    readInto(list, shippedFile, false);
    readInto(list, userFile, true);
    return list;
}

OutputPresetList readOutputPresets(const AppPaths &paths)
{
    return readOutputPresets(paths.dataFile(QStringLiteral("presets.json")), userPresetsFile());
}

QString userPresetsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Vantrel/presets.json");
}

int frontFaceNumber(const CoverModel &model)
{
    for (std::size_t i = 0; i < model.faces.size(); ++i) {
        if (model.faces[i].caption.contains(QLatin1String("front"), Qt::CaseInsensitive))
            return static_cast<int>(i) + 1;
    }
    return 1;
}

QImage flatFrontPicture(const QImage &front, QSize size, QColor background)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(background);
    if (front.isNull())
        return picture;
    const QImage scaled = front.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&picture);
    painter.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    return picture;
}
