/*
 * Writes and reads the template library's binary layout. A text is a little-endian 16-bit byte
 * count followed by one Windows-1252 byte per character. A record is its name text, then per face
 * a 16-bit flag (0 or 1), for 1 a 32-bit byte count, a 32-bit zero and the picture bytes, and then
 * the face's file name text. TemplateReader walks a QIODevice, checks every length against the
 * file size before reading, keeps only the first error, and can skip texts and faces without
 * loading them.
 */
#include "faces/TemplateFormat.h"

#include <QIODevice>
#include <QtEndian>

#include <limits>

namespace {

// Windows-1252 for bytes 0x80..0x9F; the rest of the code page equals Latin-1. The five
// bytes the code page leaves undefined map to the control characters of the same value,
// as Windows itself does, so every byte reads back unchanged.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<char> cp1252Byte(char16_t c)
{
    // Characters equal to their own byte are taken directly; any other is searched for in the
    // table, where position i stands for byte 0x80 + i (position 3 gives 0x83). A character found
    // in neither cannot be stored.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

// value little-endian: 2 or 4 bytes, as its type is wide.
template <typename T>
void appendLittleEndian(QByteArray &out, T value)
{
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    out.append(raw, sizeof(T));
}

bool appendText(QByteArray &out, const QString &text)
{
    const std::optional<QByteArray> bytes = encodeTemplateText(text);
    if (!bytes)
        return false;
    appendLittleEndian(out, static_cast<quint16>(bytes->size()));
    out.append(*bytes);
    return true;
}

} // namespace

std::optional<QByteArray> encodeTemplateText(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const std::optional<char> byte = cp1252Byte(c.unicode());
        if (!byte)
            return std::nullopt;
        out.append(*byte);
    }
    // The size limit is checked after the whole text is encoded. A name that is too long and one
    // with a bad character both give nullopt, without telling which.
    if (out.size() > kTemplateTextMaxBytes)
        return std::nullopt;
    return out;
}

QString decodeTemplateText(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char raw : bytes) {
        const auto byte = static_cast<unsigned char>(raw);
        text.append(byte >= 0x80 && byte < 0xA0 ? QChar(kCp1252High[byte - 0x80]) : QChar(byte));
    }
    return text;
}

std::optional<QByteArray> encodeTemplateRecord(const TemplateRecord &record)
{
    QByteArray out;
    if (!appendText(out, record.name))
        return std::nullopt;
    for (const TemplateFace &face : record.faces) {
        if (face.hasBytes) {
            if (face.bytes.size() > std::numeric_limits<qint32>::max())
                return std::nullopt;
            // Example: a 1000-byte picture named "a.jpg" takes 2 + 4 + 4 + 1000 bytes here plus 2
            // + 5 for the name, 1017 in all. A face without a picture and with an empty name takes
            // 4.
            appendLittleEndian(out, qint16(1));
            appendLittleEndian(out, static_cast<qint32>(face.bytes.size()));
            appendLittleEndian(out, qint32(0));
            out.append(face.bytes);
        } else {
            appendLittleEndian(out, qint16(0));
        }
        if (!appendText(out, face.fileName))
            return std::nullopt;
    }
    return out;
}

QString printableTemplateText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            out += QStringLiteral("\\\\");
        else if (u == u'\t')
            out += QStringLiteral("\\t");
        else if (u == u'\n')
            out += QStringLiteral("\\n");
        else if (u == u'\r')
            out += QStringLiteral("\\r");
        else if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            out += QStringLiteral("\\x") + QString::number(u, 16).rightJustified(2, u'0').toUpper();
        else if (c.category() == QChar::Other_Format)
            out += QStringLiteral("\\u") + QString::number(u, 16).rightJustified(4, u'0').toUpper();
        else
            out += c;
    }
    return out;
}

bool isPlainFileName(const QString &name)
{
    // These rules keep the name a single entry inside its folder: no separator of either kind, no
    // dot names and no NUL.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(u'\0'));
}

TemplateReader::TemplateReader(QIODevice &device)
    : m_device(device)
    , m_size(device.size())
{
}

bool TemplateReader::fail(const QString &what)
{
    // Only the first failure is kept, so the message names the first cause rather than a later
    // one. Returning false lets callers write return fail(...).
    if (m_error.isEmpty())
        m_error = what;
    return false;
}

bool TemplateReader::need(qint64 count)
{
    // Comparing against m_size - m_pos instead of adding count to m_pos cannot overflow, and a
    // negative count is refused too.
    if (count < 0 || count > m_size - m_pos)
        return fail(QStringLiteral("the file ends at byte %1 where %2 more bytes are expected at byte %3")
                        .arg(m_size).arg(count).arg(m_pos));
    return true;
}

bool TemplateReader::readRaw(char *target, qint64 count)
{
    if (!need(count))
        return false;
    // Skips advance m_pos without reading, so the device is seeked only when it is not already at
    // m_pos.
    if (m_device.pos() != m_pos && !m_device.seek(m_pos))
        return fail(QStringLiteral("cannot seek to byte %1").arg(m_pos));
    if (m_device.read(target, count) != count)
        return fail(QStringLiteral("cannot read at byte %1: %2").arg(m_pos).arg(m_device.errorString()));
    m_pos += count;
    return true;
}

template <typename T>
bool TemplateReader::readLittleEndian(T &value)
{
    char raw[sizeof(T)];
    if (!readRaw(raw, sizeof(T)))
        return false;
    value = qFromLittleEndian<T>(raw);
    return true;
}

// With text == nullptr the text is skipped.
bool TemplateReader::readText(QString *text)
{
    quint16 length = 0;
    // need(length) runs before the skip as well, so a text reaching past the end fails even when
    // it is not read.
    if (!readLittleEndian(length) || !need(length))
        return false;
    if (!text) {
        m_pos += length;
        return true;
    }
    QByteArray bytes(length, Qt::Uninitialized);
    if (!readRaw(bytes.data(), length))
        return false;
    *text = decodeTemplateText(bytes);
    return true;
}

// With face == nullptr the face is skipped, picture bytes included.
bool TemplateReader::readFace(TemplateFace *face)
{
    const qint64 at = m_pos;
    qint16 dimensions = 0;
    if (!readLittleEndian(dimensions))
        return false;
    if (dimensions != 0 && dimensions != 1)
        return fail(QStringLiteral("a picture at byte %1 has %2 dimensions instead of 0 or 1").arg(at).arg(dimensions));
    if (dimensions == 1) {
        qint32 count = 0;
        qint32 lowerBound = 0;
        if (!readLittleEndian(count) || !readLittleEndian(lowerBound))
            return false;
        if (count < 0 || lowerBound != 0)
            return fail(QStringLiteral("a picture at byte %1 has an invalid size").arg(at));
        // Checking the count against the remaining bytes before resize keeps a damaged count from
        // allocating more than the file holds.
        if (!need(count))
            return false;
        if (face) {
            face->hasBytes = true;
            face->bytes.resize(count);
            if (!readRaw(face->bytes.data(), count))
                return false;
        } else {
            m_pos += count;
        }
    }
    return readText(face ? &face->fileName : nullptr);
}

bool TemplateReader::readRecordAt(qint64 start, QString *name, TemplateRecord *record)
{
    // A record cannot start inside the header. start == m_size is let through, and the first read
    // then fails with need()'s message.
    if (start < kTemplateHeaderSize || start > m_size)
        return fail(QStringLiteral("no template record starts at byte %1").arg(start));
    m_pos = start;
    if (!readText(record ? &record->name : name))
        return false;
    if (record && name)
        *name = record->name;
    for (int slot = 1; slot <= kTemplateFaceCount; ++slot) {
        if (!readFace(record ? &record->face(slot) : nullptr))
            return false;
    }
    return true;
}

std::optional<QList<TemplateIndexEntry>> TemplateReader::readIndex()
{
    m_error.clear();
    m_pos = 0;
    qint32 count = 0;
    if (!readLittleEndian(count))
        return std::nullopt;
    if (count < 0) {
        fail(QStringLiteral("it claims %1 templates").arg(count));
        return std::nullopt;
    }
    // Every record takes at least 62 bytes, so a count the file cannot hold is caught
    // before anything is reserved for it.
    constexpr qint64 kSmallestRecord = 2 + kTemplateFaceCount * 4;
    // Example: 200 bytes after the header hold at most 200 / 62 = 3 records, so a count of 4 is
    // refused.
    if (count > (m_size - kTemplateHeaderSize) / kSmallestRecord) {
        fail(QStringLiteral("it claims %1 templates but holds only %2 bytes").arg(count).arg(m_size));
        return std::nullopt;
    }
    QList<TemplateIndexEntry> entries;
    entries.reserve(count);
    qint64 start = kTemplateHeaderSize;
    for (qint32 i = 0; i < count; ++i) {
        TemplateIndexEntry entry;
        // Records lie back to back: each starts where the previous one ended, and its length is
        // the number of bytes just consumed.
        entry.start = start;
        if (!readRecordAt(start, &entry.name, nullptr))
            return std::nullopt;
        entry.length = m_pos - start;
        start = m_pos;
        entries.append(entry);
    }
    return entries;
}

std::optional<TemplateRecord> TemplateReader::readRecord(qint64 start, qint64 *length)
{
    m_error.clear();
    TemplateRecord record;
    if (!readRecordAt(start, nullptr, &record))
        return std::nullopt;
    if (length)
        *length = m_pos - start;
    return record;
}
