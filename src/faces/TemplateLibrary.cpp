#include "faces/TemplateLibrary.h"

#include "base/Logging.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <limits>
#include <unistd.h>

namespace {

QByteArray countBytes(qint32 count)
{
    QByteArray raw(4, Qt::Uninitialized);
    qToLittleEndian(count, raw.data());
    return raw;
}

bool flushToDisk(QFile &file)
{
    return file.flush() && ::fsync(file.handle()) == 0;
}

// Copies length bytes at offset of source to the end of target, a megabyte at a time,
// so rewriting a large library never holds it in memory.
bool copyRange(QFile &source, qint64 offset, qint64 length, QIODevice &target)
{
    if (!source.seek(offset))
        return false;
    QByteArray chunk;
    while (length > 0) {
        const qint64 part = std::min<qint64>(length, 1 << 20);
        chunk.resize(part);
        if (source.read(chunk.data(), part) != part || target.write(chunk) != part)
            return false;
        length -= part;
    }
    return true;
}

qint64 endOf(const TemplateIndexEntry &entry)
{
    return entry.start + entry.length;
}

} // namespace

TemplateLibrary::TemplateLibrary(QString libraryPath, QString workFolder)
    : m_path(std::move(libraryPath))
    , m_workFolder(std::move(workFolder))
{
}

QString TemplateLibrary::backupPath() const
{
    return m_workFolder + QStringLiteral("/template.bak");
}

TemplateStatus TemplateLibrary::reload()
{
    m_index.clear();
    m_damaged = false;
    QFile file(m_path);
    if (!file.exists())
        return TemplateStatus::ok();
    QString problem;
    if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        TemplateReader reader(file);
        if (std::optional<QList<TemplateIndexEntry>> entries = reader.readIndex()) {
            m_index = std::move(*entries);
            return TemplateStatus::ok();
        }
        problem = reader.error();
    } else {
        problem = file.errorString();
    }
    m_damaged = true;
    qCDebug(lcFaces) << "template library" << m_path << "refused:" << problem;
    return {TemplateError::Damaged,
            QStringLiteral("The template library \"%1\" is damaged and cannot be used: %2.").arg(m_path, problem)};
}

QList<int> TemplateLibrary::positionsNamed(const QString &name) const
{
    QList<int> positions;
    for (int i = 0; i < m_index.size(); ++i) {
        if (m_index[i].name == name)
            positions.append(i);
    }
    return positions;
}

std::optional<TemplateRecord> TemplateLibrary::readRecord(int position, TemplateStatus *status) const
{
    auto failWith = [&](TemplateStatus failure) -> std::optional<TemplateRecord> {
        if (status)
            *status = std::move(failure);
        return std::nullopt;
    };
    if (position < 0 || position >= m_index.size())
        return failWith({TemplateError::NoSuchTemplate, QStringLiteral("There is no template number %1.").arg(position + 1)});
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return failWith({TemplateError::Damaged,
                         QStringLiteral("The template library \"%1\" cannot be read: %2.").arg(m_path, file.errorString())});
    TemplateReader reader(file);
    qint64 length = 0;
    std::optional<TemplateRecord> record = reader.readRecord(m_index[position].start, &length);
    if (!record || length != m_index[position].length)
        return failWith({TemplateError::Damaged,
                         QStringLiteral("The template library \"%1\" has changed or is damaged: %2.")
                             .arg(m_path, record ? QStringLiteral("the record has a different size") : reader.error())});
    if (status)
        *status = TemplateStatus::ok();
    return record;
}

// A write goes only onto the library as this object last read it: the file is read
// again, and a damaged library or one changed meanwhile is left alone. The index then
// shows the file as it is now, so the caller's list can be refilled from it.
TemplateStatus TemplateLibrary::refuseWhenChanged()
{
    TemplateLibrary current(m_path, m_workFolder);
    TemplateStatus status = current.reload();
    const bool changed = m_damaged || current.index() != m_index;
    m_index = current.index();
    m_damaged = current.isDamaged();
    if (!status)
        return status;
    if (changed)
        return {TemplateError::Damaged,
                QStringLiteral("The template library \"%1\" was changed by another program. Open the templates again.").arg(m_path)};
    return TemplateStatus::ok();
}

void TemplateLibrary::reached(TemplateWriteStage stage) const
{
    if (m_stageHook)
        m_stageHook(stage);
}

TemplateStatus TemplateLibrary::store(const TemplateRecord &record, std::optional<int> overwritePosition)
{
    if (TemplateStatus status = refuseWhenChanged(); !status)
        return status;
    const std::optional<QByteArray> bytes = encodeTemplateRecord(record);
    if (!bytes)
        return {TemplateError::NameNotStorable,
                QStringLiteral("The template name \"%1\" or one of its picture names has characters a template cannot store.").arg(record.name)};
    TemplateStatus status;
    if (overwritePosition) {
        if (*overwritePosition < 0 || *overwritePosition >= m_index.size())
            return {TemplateError::NoSuchTemplate, QStringLiteral("There is no template number %1.").arg(*overwritePosition + 1)};
        status = replace(*overwritePosition, *bytes);
    } else if (m_index.isEmpty()) {
        status = createWith(*bytes);
    } else {
        status = append(*bytes);
    }
    if (!status)
        return status;
    return reload();
}

TemplateStatus TemplateLibrary::remove(const QList<int> &positions)
{
    if (TemplateStatus status = refuseWhenChanged(); !status)
        return status;
    QStringList names;
    for (const int position : positions) {
        if (position < 0 || position >= m_index.size())
            return {TemplateError::NoSuchTemplate, QStringLiteral("There is no template number %1.").arg(position + 1)};
        names.append(m_index[position].name);
    }
    // Every record carrying a removed name goes, and the count written is the number of
    // records actually kept.
    QList<int> keep;
    for (int i = 0; i < m_index.size(); ++i) {
        if (!names.contains(m_index[i].name))
            keep.append(i);
    }
    if (TemplateStatus status = makeBackup(); !status)
        return status;
    if (keep.isEmpty()) {
        QFile file(m_path);
        if (!file.remove())
            return {TemplateError::WriteFailed,
                    QStringLiteral("The template library \"%1\" could not be deleted: %2.").arg(m_path, file.errorString())};
        return reload();
    }
    if (TemplateStatus status = rewriteKeeping(keep); !status)
        return status;
    return reload();
}

TemplateStatus TemplateLibrary::makeBackup() const
{
    const QString backup = backupPath();
    QFile::remove(backup);
    if (!QFile::copy(m_path, backup))
        return {TemplateError::WriteFailed,
                QStringLiteral("The template library could not be copied to \"%1\"; nothing was changed.").arg(backup)};
    return TemplateStatus::ok();
}

namespace {

TemplateStatus writeFailed(const QString &path, const QString &why)
{
    qCDebug(lcFaces) << "template library" << path << "not written:" << why;
    return {TemplateError::WriteFailed, QStringLiteral("The template library \"%1\" could not be written: %2.").arg(path, why)};
}

} // namespace

TemplateStatus TemplateLibrary::createWith(const QByteArray &record)
{
    QSaveFile target(m_path);
    if (!target.open(QIODevice::WriteOnly))
        return writeFailed(m_path, target.errorString());
    if (target.write(countBytes(1)) != 4 || target.write(record) != record.size())
        return writeFailed(m_path, target.errorString());
    reached(TemplateWriteStage::NewFileWritten);
    if (!target.commit())
        return writeFailed(m_path, target.errorString());
    return TemplateStatus::ok();
}

// Appending touches no existing record: the record goes after the last one (over any
// leftover bytes, which the format ignores), and only then does the count include it.
TemplateStatus TemplateLibrary::append(const QByteArray &record)
{
    if (m_index.size() >= std::numeric_limits<qint32>::max())
        return writeFailed(m_path, QStringLiteral("it holds too many templates"));
    QFile file(m_path);
    if (!file.open(QIODevice::ReadWrite))
        return writeFailed(m_path, file.errorString());
    if (!file.seek(endOf(m_index.last())) || file.write(record) != record.size() || !flushToDisk(file))
        return writeFailed(m_path, file.errorString());
    reached(TemplateWriteStage::RecordAppended);
    const QByteArray count = countBytes(static_cast<qint32>(m_index.size() + 1));
    if (!file.seek(0) || file.write(count) != 4 || !flushToDisk(file))
        return writeFailed(m_path, file.errorString());
    return TemplateStatus::ok();
}

// Writes the new library beside the old one with write(source, target), the old one
// open as source, and renames it over the old only once it is complete.
TemplateStatus TemplateLibrary::rewrite(const std::function<bool(QFile &source, QSaveFile &target)> &write)
{
    QFile source(m_path);
    if (!source.open(QIODevice::ReadOnly))
        return writeFailed(m_path, source.errorString());
    QSaveFile target(m_path);
    if (!target.open(QIODevice::WriteOnly))
        return writeFailed(m_path, target.errorString());
    if (!write(source, target))
        return writeFailed(m_path, target.error() != QFileDevice::NoError ? target.errorString() : source.errorString());
    reached(TemplateWriteStage::NewFileWritten);
    if (!target.commit())
        return writeFailed(m_path, target.errorString());
    return TemplateStatus::ok();
}

// The new library is the old one up to the replaced record (the count included, which
// stays), the new record, and the records after the old one. Leftover bytes after the
// last record are not carried over.
TemplateStatus TemplateLibrary::replace(int position, const QByteArray &record)
{
    if (TemplateStatus status = makeBackup(); !status)
        return status;
    const TemplateIndexEntry &replaced = m_index[position];
    const qint64 restStart = endOf(replaced);
    const qint64 restLength = endOf(m_index.last()) - restStart;
    const TemplateStatus status = rewrite([&](QFile &source, QSaveFile &target) {
        return copyRange(source, 0, replaced.start, target) && target.write(record) == record.size()
            && copyRange(source, restStart, restLength, target);
    });
    if (status)
        QFile::remove(backupPath());
    return status;
}

TemplateStatus TemplateLibrary::rewriteKeeping(const QList<int> &keep)
{
    return rewrite([&](QFile &source, QSaveFile &target) {
        if (target.write(countBytes(static_cast<qint32>(keep.size()))) != 4)
            return false;
        for (const int i : keep) {
            if (!copyRange(source, m_index[i].start, m_index[i].length, target))
                return false;
        }
        return true;
    });
}
