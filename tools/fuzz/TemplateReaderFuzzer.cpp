// libFuzzer target for the template library reader. Besides "never crash", it checks
// that whatever the reader accepts is consistent: index entries follow each other from
// byte 4, each record reads back with the index's length and name, and re-encoding a
// record gives exactly its bytes in the file.
#include "faces/TemplateFormat.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TemplateReader reader(buffer);

    const std::optional<QList<TemplateIndexEntry>> index = reader.readIndex();
    if (!index) {
        if (reader.error().isEmpty())
            std::abort(); // a refusal always says why
    } else {
        qint64 expectedStart = kTemplateHeaderSize;
        for (const TemplateIndexEntry &entry : *index) {
            if (entry.start != expectedStart || entry.length < 62 || entry.start + entry.length > static_cast<qint64>(size))
                std::abort();
            qint64 length = 0;
            const std::optional<TemplateRecord> record = reader.readRecord(entry.start, &length);
            if (!record || length != entry.length || record->name != entry.name)
                std::abort();
            const std::optional<QByteArray> encoded = encodeTemplateRecord(*record);
            if (!encoded || *encoded != bytes.mid(entry.start, entry.length))
                std::abort();
            for (const TemplateFace &face : record->faces)
                (void)isPlainFileName(face.fileName);
            expectedStart += entry.length;
        }
    }
    // A record read from an arbitrary offset (a stale index) must be refused or read,
    // never crash.
    if (size >= 8) {
        const qint64 start = (data[4] | (data[5] << 8)) % static_cast<qint64>(size + 16);
        (void)reader.readRecord(start);
    }
    return 0;
}
