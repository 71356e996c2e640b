#include "imaging/ImageFiles.h"

#include "base/FileHelpers.h"
#include "base/SafeFiles.h"
#include "imaging/GifWriter.h"
#include "imaging/JpegWriter.h"
#include "imaging/PictureCompleteness.h"
#include "imaging/PngColourTags.h"
#include "imaging/WmfReader.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

// Callers report failures themselves (SaveResult, a null picture); the details here are
// for debugging only, off unless enabled with QT_LOGGING_RULES.
Q_LOGGING_CATEGORY(lcImagingFiles, "vantrel.imaging.files", QtWarningMsg)

namespace {

struct Writer {
    QString mimeType;
    PictureFormat format;
};

const std::vector<Writer> &writers()
{
    static const std::vector<Writer> list = {
        {QStringLiteral("image/bmp"), PictureFormat::Bmp},
        {QStringLiteral("image/jpeg"), PictureFormat::Jpeg},
        {QStringLiteral("image/gif"), PictureFormat::Gif},
        {QStringLiteral("image/png"), PictureFormat::Png},
    };
    return list;
}

// Transparent pixels are shown over black: premultiplying by alpha is exactly that
// composition, after which every pixel is made opaque.
QImage composedOverBlack(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_ARGB32);
    QImage composed = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    composed.reinterpretAsFormat(QImage::Format_ARGB32);
    for (int y = 0; y < composed.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(composed.scanLine(y));
        for (int x = 0; x < composed.width(); ++x)
            line[x] |= 0xFF000000u;
    }
    return composed;
}

bool isMetafileName(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0;
}

SaveResult failure(const QString &message)
{
    qCDebug(lcImagingFiles).noquote() << message;
    return SaveResult{false, message};
}

QString writeWithQt(const QImage &picture, QIODevice &device, const char *format, int quality)
{
    QImageWriter writer(&device, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(picture))
        return writer.errorString();
    return {};
}

// The picture as the PNG and BMP writers get it: in `format`, with the density asked for.
// A PNG is tagged sRGB afterwards (tagPngAsSrgb) unless it carries a colour space of its
// own; Qt would write an sRGB colour space as an ICC profile instead, over 200 bytes
// where the sRGB chunk takes one.
QImage preparedForQtWriter(const QImage &picture, QImage::Format format, const PictureSaveOptions &options)
{
    QImage prepared = picture.convertToFormat(format);
    if (options.dotsPerInch) {
        const int perMetre = static_cast<int>(std::lround(*options.dotsPerInch / 0.0254));
        prepared.setDotsPerMeterX(perMetre);
        prepared.setDotsPerMeterY(perMetre);
    }
    if (prepared.colorSpace() == QColorSpace(QColorSpace::SRgb))
        prepared.setColorSpace(QColorSpace());
    return prepared;
}

} // namespace

qint64 pictureFileByteLimit()
{
    // No picture file we read is smaller than the picture it decodes to, give or take
    // its headers, and Qt refuses to decode a picture larger than its allocation limit
    // (128 MB in Qt 6.4): a file past that limit could never be shown, so it is not
    // read at all. With the limit switched off (0), 1 GB still keeps memory in bounds.
    const qint64 limitMb = QImageReader::allocationLimit();
    return (limitMb > 0 ? limitMb : 1024) * 1024 * 1024;
}

QImage ReadPictureFile(const QString &path, QString *why)
{
    auto refuse = [&](const QString &reason) {
        qCDebug(lcImagingFiles).noquote() << "cannot read" << path << reason;
        if (why)
            *why = reason;
        return QImage();
    };
    QByteArray bytes;
    QString reason;
    if (!readRegularFile(path, pictureFileByteLimit(), bytes, &reason))
        return refuse(reason);
    QImage image;
    if (looksLikeMetafile(bytes.left(32)) || isMetafileName(path)) {
        image = readMetafile(bytes, &reason);
        if (image.isNull())
            return refuse(reason);
    } else {
        reason = whyPictureIsIncomplete(bytes);
        if (!reason.isEmpty())
            return refuse(QStringLiteral("the picture is damaged (%1)").arg(reason));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        image = reader.read();
        if (image.isNull())
            return refuse(QStringLiteral("not a picture that can be read (%1)").arg(reader.errorString()));
    }
    return image;
}

QImage LoadPictureFile(const QString &path, QString *why)
{
    const QImage image = ReadPictureFile(path, why);
    return image.isNull() ? image : composedOverBlack(image);
}

const QStringList &writerMimeTypes()
{
    static const QStringList list = [] {
        QStringList names;
        for (const Writer &writer : writers())
            names << writer.mimeType;
        return names;
    }();
    return list;
}

int FindEncoder(const QString &mimeType, PictureFormat *format)
{
    const auto &list = writers();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].mimeType.compare(mimeType, Qt::CaseInsensitive) == 0) {
            if (format)
                *format = list[i].format;
            return int(i);
        }
    }
    return -1;
}

QString mimeTypeOf(PictureFormat format)
{
    for (const Writer &writer : writers()) {
        if (writer.format == format)
            return writer.mimeType;
    }
    return {};
}

SaveResult SavePictureFile(const QImage &picture, const QString &path, PictureFormat format, int jpegQuality,
                           Durability durability)
{
    PictureSaveOptions options;
    options.jpegQuality = jpegQuality;
    return SavePictureFile(picture, path, format, options, durability);
}

SaveResult SavePictureFile(const QImage &picture, const QString &path, PictureFormat format,
                           const PictureSaveOptions &options, Durability durability)
{
    if (picture.isNull())
        return failure(QStringLiteral("There is no picture to write to %1.").arg(path));
    PictureFormat writerFormat{};
    if (FindEncoder(mimeTypeOf(format), &writerFormat) < 0)
        return failure(QStringLiteral("No writer for format %1.").arg(int(format)));
    if (options.dotsPerInch && (*options.dotsPerInch < kMinimumDotsPerInch || *options.dotsPerInch > kMaximumDotsPerInch))
        return failure(QStringLiteral("Cannot write %1: a density of %2 dots per inch is outside %3 to %4.")
                           .arg(path)
                           .arg(*options.dotsPerInch)
                           .arg(kMinimumDotsPerInch)
                           .arg(kMaximumDotsPerInch));

    // Encode in memory first: an encoder never meets a failing write half way (Qt's PNG
    // writer leaks its row buffer when libpng aborts on one), and nothing touches the
    // disk unless there is a complete picture to write.
    QByteArray encoded;
    QString error;
    bool tagAsSrgb = false;
    {
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        switch (writerFormat) {
        case PictureFormat::Gif:
            error = writeGif(picture, buffer);
            break;
        case PictureFormat::Jpeg:
            // Qt's writer always halves the chroma; ours keeps it whole at high quality.
            error = writeJpeg(picture, buffer, std::clamp(options.jpegQuality, 0, 100), options.dotsPerInch);
            break;
        case PictureFormat::Png: {
            const QImage prepared = preparedForQtWriter(
                picture, picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32, options);
            error = writeWithQt(prepared, buffer, "png", -1);
            tagAsSrgb = !prepared.colorSpace().isValid();
            break;
        }
        case PictureFormat::Bmp:
            // Qt writes 32-bit pictures as 24-bit uncompressed bitmaps; alpha is dropped.
            error = writeWithQt(preparedForQtWriter(picture, QImage::Format_RGB32, options), buffer, "bmp", -1);
            break;
        }
    }
    if (!error.isEmpty())
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, error));
    if (tagAsSrgb)
        encoded = tagPngAsSrgb(encoded);

    // Written beside the target and renamed over it only once complete and (for a kept
    // picture) on the disk: the old file survives a read-only folder, a full disk or any
    // other failure, and a FIFO or device at the path is refused, never replaced.
    QString reason;
    if (!writeFileAtomically(path, encoded, durability, &reason))
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, reason));
    return SaveResult{true, {}};
}

std::optional<PictureFormat> FileTypeOfPath(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    const QString extension = path.mid(dot + 1).toLower();
    if (extension == QLatin1String("png"))
        return PictureFormat::Png;
    if (extension == QLatin1String("jpg"))
        return PictureFormat::Jpeg;
    if (extension == QLatin1String("gif"))
        return PictureFormat::Gif;
    if (extension == QLatin1String("bmp"))
        return PictureFormat::Bmp;
    return std::nullopt;
}

QString whyNoTransparency(const QString &path)
{
    const std::optional<PictureFormat> format = FileTypeOfPath(path);
    if (format == PictureFormat::Jpeg)
        return QStringLiteral("JPEG has no transparency: use PNG or GIF");
    if (format == PictureFormat::Bmp)
        return QStringLiteral("BMP has no transparency: use PNG or GIF");
    return {};
}

SaveResult SavePictureByExtension(const QImage &picture, const QString &path, int jpegQuality, Durability durability)
{
    PictureSaveOptions options;
    options.jpegQuality = jpegQuality;
    return SavePictureByExtension(picture, path, options, durability);
}

SaveResult SavePictureByExtension(const QImage &picture, const QString &path, const PictureSaveOptions &options,
                                  Durability durability)
{
    const std::optional<PictureFormat> format = FileTypeOfPath(path);
    if (!format)
        return failure(QStringLiteral("Cannot write %1: the extension is not one of bmp, png, jpg or gif.").arg(path));
    return SavePictureFile(picture, path, *format, options, durability);
}

QString extensionOfSaveFilterIndex(int filterIndex)
{
    switch (filterIndex) {
    case 1:
        return QStringLiteral("bmp");
    case 2:
        return QStringLiteral("png");
    case 3:
        return QStringLiteral("jpg");
    case 4:
        return QStringLiteral("gif");
    default:
        return {};
    }
}

QString SaveNameForFilter(const QString &chosenPath, int filterIndex)
{
    QString name = chosenPath;
    if (!FileNameOf(name).contains(QLatin1Char('.')))
        name += QStringLiteral(".jpg");
    const QString extension = extensionOfSaveFilterIndex(filterIndex);
    return ChangeExtension(name, extension.isEmpty() ? QStringLiteral("jpg") : extension);
}
