#include "base/SnapshotFiles.h"

#include "base/FileHelpers.h"
#include "base/SafeFiles.h"

#include <QFile>
#include <limits>

SnapshotFile::~SnapshotFile()
{
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

SnapshotFile &SnapshotFile::operator=(SnapshotFile &&other) noexcept
{
    if (this != &other) {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
        m_path = std::exchange(other.m_path, QString());
    }
    return *this;
}

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

void putLe(char *at, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = char((value >> (8 * i)) & 0xFFu);
}

quint32 getLe(const char *at, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | quint8(at[i]);
    return value;
}

} // namespace

QByteArray encodeSnapshot(const QImage &picture, const QRect &area)
{
    const QRect part = area.isEmpty() ? picture.rect() : (area & picture.rect());
    if (part.isEmpty())
        return {};
    const QImage source = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const int width = part.width();
    const int height = part.height();
    const qint64 stride = (qint64(width) * 3 + 3) & ~qint64(3);
    const qint64 imageBytes = stride * height;
    const qint64 total = kFileHeaderSize + kInfoHeaderSize + imageBytes;
    if (total > std::numeric_limits<qint32>::max())
        return {};
    QByteArray bytes(qsizetype(total), '\0');
    char *head = bytes.data();
    head[0] = 'B';
    head[1] = 'M';
    putLe(head + 2, quint32(total), 4);
    putLe(head + 10, kFileHeaderSize + kInfoHeaderSize, 4);
    char *info = head + kFileHeaderSize;
    putLe(info, kInfoHeaderSize, 4);
    putLe(info + 4, quint32(width), 4);
    putLe(info + 8, quint32(height), 4); // bottom-up rows
    putLe(info + 12, 1, 2);
    putLe(info + 14, 24, 2);
    putLe(info + 20, quint32(imageBytes), 4);
    putLe(info + 24, 2835, 4); // 72 dots per inch
    putLe(info + 28, 2835, 4);
    uchar *rows = reinterpret_cast<uchar *>(info + kInfoHeaderSize);
    for (int y = 0; y < height; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(source.constScanLine(part.top() + y)) + part.left();
        uchar *out = rows + stride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            out[0] = uchar(qBlue(pixel));
            out[1] = uchar(qGreen(pixel));
            out[2] = uchar(qRed(pixel));
            out += 3;
        }
    }
    return bytes;
}

SnapshotFile writeSnapshot(const QString &folder, const QImage &picture, QString &reason)
{
    return writeSnapshot(folder, picture, QRect(), reason);
}

SnapshotFile writeSnapshot(const QString &folder, const QImage &picture, const QRect &area, QString &reason)
{
    QString name;
    if (!MakeTempFileName(folder, QStringLiteral("BI"), 0, name)) {
        reason = QStringLiteral("no new file name in ") + folder;
        return {};
    }
    SnapshotFile snapshot(name); // the file exists now: it is ours to delete
    const QByteArray bytes = encodeSnapshot(picture, area);
    if (bytes.isEmpty()) {
        reason = QStringLiteral("the picture could not be encoded");
        return {};
    }
    if (!writeFileAtomically(name, bytes, Durability::Temporary, &reason))
        return {};
    return snapshot;
}

QImage readSnapshot(const QString &path)
{
    if (path.isEmpty())
        return {};
    QByteArray bytes;
    if (!readRegularFile(path, std::numeric_limits<qint32>::max(), bytes))
        return {};
    const int headers = kFileHeaderSize + kInfoHeaderSize;
    const char *data = bytes.constData();
    const bool ours = bytes.size() >= headers && data[0] == 'B' && data[1] == 'M' && getLe(data + 10, 4) == quint32(headers)
                      && getLe(data + 14, 4) == kInfoHeaderSize && getLe(data + 26, 2) == 1 && getLe(data + 28, 2) == 24
                      && getLe(data + 30, 4) == 0;
    if (!ours) // a BMP of another kind: the image reader knows them all
        return QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32);
    const qint64 width = qint32(getLe(data + 18, 4));
    const qint64 height = qint32(getLe(data + 22, 4));
    const qint64 stride = (width * 3 + 3) & ~qint64(3);
    if (width <= 0 || height <= 0 || headers + stride * height > bytes.size())
        return {};
    QImage picture(int(width), int(height), QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    const uchar *rows = reinterpret_cast<const uchar *>(data + headers);
    for (int y = 0; y < int(height); ++y) {
        const uchar *in = rows + stride * (height - 1 - y);
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < int(width); ++x) {
            line[x] = qRgb(in[2], in[1], in[0]);
            in += 3;
        }
    }
    return picture;
}
