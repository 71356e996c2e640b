#include "base/SnapshotFiles.h"

#include "base/FileHelpers.h"
#include "base/SafeFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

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

SnapshotFile writeSnapshot(const QString &folder, const QImage &picture, QString &reason)
{
    QString name;
    if (!MakeTempFileName(folder, QStringLiteral("BI"), 0, name)) {
        reason = QStringLiteral("no new file name in ") + folder;
        return {};
    }
    SnapshotFile snapshot(name); // the file exists now: it is ours to delete
    QByteArray bytes;
    QBuffer buffer(&bytes);
    const QImage opaque = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    if (!buffer.open(QIODevice::WriteOnly) || !opaque.save(&buffer, "BMP")) {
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
    QImageReader reader(path, "BMP");
    return reader.read();
}
