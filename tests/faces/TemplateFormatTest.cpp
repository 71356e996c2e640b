/*
 * Checks the byte layout of the template format and the helpers around it. Records are encoded
 * with encodeTemplateRecord. libraryOf wraps them into a library, which is a little-endian 32-bit
 * count followed by the records. The library is read back through a TemplateReader over an
 * in-memory QBuffer. Separate tests cover Windows-1252 name text, the plain-file-name check and
 * the escaping used to print names. The last two tests build a valid library, cut it short or
 * patch single fields, and expect the reader to refuse every variant.
 */
#include "faces/TemplateFormat.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>

namespace {

// Four little-endian bytes, the width of the library's count and of the 32-bit fields patched in
// InconsistentFieldsAreRefused.
QByteArray int32Bytes(qint32 value)
{
    QByteArray raw(4, Qt::Uninitialized);
    qToLittleEndian(value, raw.data());
    return raw;
}

QByteArray libraryOf(const QList<TemplateRecord> &records)
{
    // The count comes first, so the first record starts at offset 4; value() expects every record
    // given here to encode.
    QByteArray bytes = int32Bytes(static_cast<qint32>(records.size()));
    for (const TemplateRecord &record : records)
        bytes += encodeTemplateRecord(record).value();
    return bytes;
}

TemplateRecord recordWith(const QString &name, QList<std::pair<int, QByteArray>> faces)
{
    TemplateRecord record;
    record.name = name;
    // Only the listed slots get bytes and a file name of the form Face<slot>.png; every other slot
    // stays empty.
    for (const auto &[slot, bytes] : faces) {
        record.face(slot).hasBytes = true;
        record.face(slot).bytes = bytes;
        record.face(slot).fileName = QStringLiteral("Face%1.png").arg(slot);
    }
    return record;
}

std::optional<QList<TemplateIndexEntry>> indexOf(QByteArray bytes, QString *error = nullptr)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TemplateReader reader(buffer);
    auto entries = reader.readIndex();
    // The reader's error is copied whether or not the read succeeded, so a test can check that a
    // refusal came with a message.
    if (error)
        *error = reader.error();
    return entries;
}

} // namespace

TEST(TemplateFormat, RecordLayoutIsByteExact)
{
    // An empty record is 62 bytes: a 2-byte name length of zero plus fifteen empty faces of 4
    // bytes each.
    EXPECT_EQ(encodeTemplateRecord(TemplateRecord{})->size(), 62);

    const TemplateRecord two = recordWith(QStringLiteral("Box"), {{1, "abc"}, {2, ""}});
    const QByteArray bytes = encodeTemplateRecord(two).value();
    QByteArray expected("\x03\x00" "Box", 5);
    // Face 1 traced: 01 00, a 4-byte count of 3, a 4-byte lower bound of 0, the 3 picture bytes,
    // then a 2-byte name length of 9 and Face1.png, 24 bytes in all.
    expected += QByteArray("\x01\x00" "\x03\x00\x00\x00" "\x00\x00\x00\x00" "abc" "\x09\x00" "Face1.png", 24);
    // A present but empty picture still has the full header and file name: 21 bytes with no data.
    expected += QByteArray("\x01\x00" "\x00\x00\x00\x00" "\x00\x00\x00\x00" "\x09\x00" "Face2.png", 21);
    for (int slot = 3; slot <= 15; ++slot)
        expected += QByteArray(4, '\0'); // 13 empty faces, four zero bytes each
    EXPECT_EQ(bytes, expected);
}

TEST(TemplateFormat, IndexAndRecordsReadBack)
{
    TemplateRecord first = recordWith(QStringLiteral("Box"), {{1, QByteArray(1000, 'x')}, {15, "z"}});
    TemplateRecord second = recordWith(QStringLiteral("box"), {});
    // Text after the last counted record must not disturb the index.
    QByteArray bytes = libraryOf({first, second}) + QByteArray("leftover bytes after the last record");

    const auto entries = indexOf(bytes);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2);
    const qint64 firstLength = encodeTemplateRecord(first)->size();
    EXPECT_EQ(entries->at(0), (TemplateIndexEntry{QStringLiteral("Box"), 4, firstLength}));
    // The second record has no faces and a 3-byte name, so its length is 62 + 3 = 65, starting
    // right after the first at 4 + firstLength.
    EXPECT_EQ(entries->at(1), (TemplateIndexEntry{QStringLiteral("box"), 4 + firstLength, 62 + 3}));

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TemplateReader reader(buffer);
    qint64 length = 0;
    // readRecord takes a byte offset as listed in the index and reports through the optional
    // pointer how many bytes the record took.
    EXPECT_EQ(reader.readRecord(4, &length), first);
    EXPECT_EQ(length, firstLength);
    EXPECT_EQ(reader.readRecord(4 + firstLength), second);
}

TEST(TemplateFormat, NamesUseWindows1252AndReadBackUnchanged)
{
    const QString name = QStringLiteral("Caf\u00e9 \u20ac\u2122 \u0081");
    const QByteArray bytes = encodeTemplateText(name).value();
    // é becomes 0xE9, € 0x80, ™ 0x99, and U+0081, unassigned in the code page, stays the single
    // byte 0x81.
    EXPECT_EQ(bytes, QByteArray("Caf\xe9 \x80\x99 \x81"));
    EXPECT_EQ(decodeTemplateText(bytes), name);
    // Every single byte must decode and encode back to itself, so reading and rewriting a library
    // never alters a stored name.
    for (int byte = 0; byte < 256; ++byte) {
        const QByteArray one(1, static_cast<char>(byte));
        EXPECT_EQ(encodeTemplateText(decodeTemplateText(one)), one) << byte;
    }
    EXPECT_FALSE(encodeTemplateText(QStringLiteral("\u4e2d")));           // outside the code page
    EXPECT_FALSE(encodeTemplateText(QString(kTemplateTextMaxBytes + 1, u'a'))); // too long
}

TEST(TemplateFormat, PlainFileNames)
{
    for (const char *good : {"Face1.jpg", "Face2.", "x", "..x", "a b.png"})
        EXPECT_TRUE(isPlainFileName(QString::fromLatin1(good))) << good;
    for (const QString &bad : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../x"),
                               QStringLiteral("a/b"), QStringLiteral("/etc/passwd"), QStringLiteral("..\\x"),
                               QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")})
        EXPECT_FALSE(isPlainFileName(bad)) << bad.toStdString();
}

TEST(TemplateFormat, PrintableTextSpellsOutWhatCouldSteerATerminal)
{
    // Tab, newline and return become two-character escapes; other control characters, DEL, C1
    // controls and bidirectional overrides become hex escapes; printable text such as é and € is
    // kept.
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {QStringLiteral("Acme box \u00e9\u20ac"), QStringLiteral("Acme box \u00e9\u20ac")},
        {QStringLiteral("a\tb\nc\rd"), QStringLiteral("a\\tb\\nc\\rd")},
        {QStringLiteral("\x1b[31mred\x07"), QStringLiteral("\\x1B[31mred\\x07")},
        {QStringLiteral("del\x7f c1\u009b"), QStringLiteral("del\\x7F c1\\x9B")},
        {QStringLiteral("\u202egnp.exe"), QStringLiteral("\\u202Egnp.exe")},
        {QStringLiteral("back\\x1B"), QStringLiteral("back\\\\x1B")}, // a literal backslash stays tellable from an escape
    };
    for (const auto &c : cases)
        EXPECT_EQ(printableTemplateText(c.text), c.shown) << c.text.toStdString();
}

TEST(TemplateFormat, LibraryCutShortAtAnyByteIsRefused)
{
    const QByteArray whole = libraryOf({recordWith(QStringLiteral("A"), {{1, "pic"}}), recordWith(QStringLiteral("B"), {{2, "xy"}})});
    ASSERT_TRUE(indexOf(whole));
    // Every shorter prefix, down to zero bytes, must fail with a nonempty error, so even an empty
    // file is not read as an empty library.
    for (qsizetype size = 0; size < whole.size(); ++size) {
        QString error;
        EXPECT_FALSE(indexOf(whole.left(size), &error)) << size;
        EXPECT_FALSE(error.isEmpty()) << size;
    }
}

TEST(TemplateFormat, InconsistentFieldsAreRefused)
{
    const QByteArray good = libraryOf({recordWith(QStringLiteral("A"), {{1, "pic"}})});
    // Offsets inside the record at 4: name length 2 bytes + "A", then face 1's d at 7,
    // its count at 9 and lower bound at 13.
    const struct {
        const char *what;
        int offset;
        QByteArray patch;
    } cases[] = {
        {"negative count", 0, int32Bytes(-1)},
        {"count the file cannot hold", 0, int32Bytes(0x7fffffff)},
        {"two templates, one record", 0, int32Bytes(2)},
        {"name longer than the file", 4, QByteArray("\xff\xff", 2)},
        {"two-dimensional picture", 7, QByteArray("\x02\x00", 2)},
        {"negative dimension count", 7, QByteArray("\xff\xff", 2)},
        {"negative picture size", 9, int32Bytes(-5)},
        {"picture past the end", 9, int32Bytes(1 << 30)},
        {"lower bound not zero", 13, int32Bytes(1)},
    };
    for (const auto &c : cases) {
        QByteArray bytes = good;
        // replace with equal lengths overwrites in place, keeping the file size, so only the
        // patched field is inconsistent.
        bytes.replace(c.offset, c.patch.size(), c.patch);
        EXPECT_FALSE(indexOf(bytes)) << c.what;
    }
    // A bare count of zero is accepted, unlike the zero-byte prefix refused above.
    EXPECT_TRUE(indexOf(int32Bytes(0))); // an empty library
}
