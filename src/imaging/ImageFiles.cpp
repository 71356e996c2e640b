#include "imaging/ImageFiles.h"

#include "imaging/GifWriter.h"
#include "imaging/WmfReader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QSaveFile>

#include <algorithm>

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

} // namespace

QImage LoadPictureFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QImage image;
    const QByteArray start = file.peek(32);
    if (looksLikeMetafile(start) || isMetafileName(path)) {
        image = readMetafile(file.readAll());
    } else {
        QImageReader reader(&file);
        image = reader.read();
        if (image.isNull())
            qCDebug(lcImagingFiles).noquote() << "cannot read" << path << reader.errorString();
    }
    if (image.isNull())
        return {};
    return composedOverBlack(image);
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

SaveResult SavePictureFile(const QImage &picture, const QString &path, PictureFormat format, int jpegQuality)
{
    if (picture.isNull())
        return failure(QStringLiteral("There is no picture to write to %1.").arg(path));
    PictureFormat writerFormat{};
    if (FindEncoder(mimeTypeOf(format), &writerFormat) < 0)
        return failure(QStringLiteral("No writer for format %1.").arg(int(format)));

    // Encode in memory first: an encoder never meets a failing write half way (Qt's PNG
    // writer leaks its row buffer when libpng aborts on one), and nothing touches the
    // disk unless there is a complete picture to write.
    QByteArray encoded;
    QString error;
    {
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        switch (writerFormat) {
        case PictureFormat::Gif:
            error = writeGif(picture, buffer);
            break;
        case PictureFormat::Jpeg:
            error = writeWithQt(picture.convertToFormat(QImage::Format_RGB32), buffer, "jpeg", std::clamp(jpegQuality, 0, 100));
            break;
        case PictureFormat::Png:
            error = writeWithQt(picture.hasAlphaChannel() ? picture.convertToFormat(QImage::Format_ARGB32)
                                                          : picture.convertToFormat(QImage::Format_RGB32),
                                buffer, "png", -1);
            break;
        case PictureFormat::Bmp:
            // Qt writes 32-bit pictures as 24-bit uncompressed bitmaps; alpha is dropped.
            error = writeWithQt(picture.convertToFormat(QImage::Format_RGB32), buffer, "bmp", -1);
            break;
        }
    }
    if (!error.isEmpty())
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, error));

    // Write beside the target and rename over it only when complete: the old file
    // survives a read-only folder, a full disk or any other failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    if (file.write(encoded) != encoded.size() || !file.commit())
        return failure(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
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

SaveResult SavePictureByExtension(const QImage &picture, const QString &path, int jpegQuality)
{
    const std::optional<PictureFormat> format = FileTypeOfPath(path);
    if (!format)
        return failure(QStringLiteral("Cannot write %1: the extension is not one of bmp, png, jpg or gif.").arg(path));
    return SavePictureFile(picture, path, *format, jpegQuality);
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
