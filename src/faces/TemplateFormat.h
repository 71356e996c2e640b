#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

class QIODevice;

// The template library file "Templates.tpl", byte for byte. Integers are little-endian,
// nothing is padded:
//
//   library  : int32 n, then n records one after the other, then anything (ignored)
//   record   : text Name, then 15 faces (slots 1..15)
//   face     : int16 d; d == 0: no bytes; d == 1: int32 c, int32 lower bound (0), c bytes
//              (the complete picture file); then text FileName ("Face1.jpg", or empty)
//   text     : uint16 length L, then L bytes in Windows-1252, no terminator
//
// A record with an empty name and no pictures is 62 bytes. The file may come from
// anywhere, so the reader checks every length against the file and refuses what does
// not fit instead of trusting it.

inline constexpr int kTemplateFaceCount = 15;
inline constexpr qint64 kTemplateHeaderSize = 4;
// Longest text field: its length is an unsigned 16-bit number.
inline constexpr int kTemplateTextMaxBytes = 65535;

struct TemplateFace {
    // True when the face carries a byte array (d == 1), even an empty one. Faces this
    // program writes have it exactly when fileName is set.
    bool hasBytes = false;
    QByteArray bytes;
    QString fileName;

    bool operator==(const TemplateFace &) const = default;
};

struct TemplateRecord {
    QString name;
    std::array<TemplateFace, kTemplateFaceCount> faces; // faces[0] is slot 1

    TemplateFace &face(int slot) { return faces[static_cast<size_t>(slot - 1)]; }
    const TemplateFace &face(int slot) const { return faces[static_cast<size_t>(slot - 1)]; }
    bool operator==(const TemplateRecord &) const = default;
};

// One template as the index knows it: its name and where its record lies in the file.
struct TemplateIndexEntry {
    QString name;
    qint64 start = 0;  // byte offset of the record
    qint64 length = 0; // record size in bytes

    bool operator==(const TemplateIndexEntry &) const = default;
};

// Names are stored in the 8-bit Windows-1252 code page, so libraries written on Windows
// keep their names. nullopt when the text has a character
// outside that code page or is longer than kTemplateTextMaxBytes.
std::optional<QByteArray> encodeTemplateText(const QString &text);
QString decodeTemplateText(const QByteArray &bytes);

// The record's bytes as they go into the file. nullopt when a name or file name
// cannot be stored (see encodeTemplateText) or a picture is larger than 2 GB.
std::optional<QByteArray> encodeTemplateRecord(const TemplateRecord &record);

// text with every character that could steer a terminal or break a line of
// tab-separated output spelled out: tab, line feed and carriage return as \t, \n, \r,
// other control characters as \xHH (escape is \x1B), invisible format characters
// (direction marks) as \uHHHH, and the backslash itself as \\. Names read from a
// library go through this before they are printed.
QString printableTemplateText(const QString &text);

// True when a face FileName from a library may be used as a file name in a folder:
// not empty, no '/' or '\', not "." or "..", no NUL character.
bool isPlainFileName(const QString &name);

// Reads a library from an open, random-access device (a file or a buffer). Every read
// is checked against the device's size; on failure error() says what was wrong.
class TemplateReader {
public:
    explicit TemplateReader(QIODevice &device);

    // The index of all n records. Picture bytes are skipped with a seek, not read, so
    // a library of a gigabyte is indexed in a few milliseconds.
    std::optional<QList<TemplateIndexEntry>> readIndex();
    // The complete record that starts at start; its size goes to length when given.
    std::optional<TemplateRecord> readRecord(qint64 start, qint64 *length = nullptr);

    const QString &error() const { return m_error; }

private:
    bool fail(const QString &what);
    bool need(qint64 count);
    bool readRaw(char *target, qint64 count);
    // A little-endian integer of T's width (qint16, quint16 or qint32).
    template <typename T>
    bool readLittleEndian(T &value);
    bool readText(QString *text);
    bool readFace(TemplateFace *face);
    bool readRecordAt(qint64 start, QString *name, TemplateRecord *record);

    QIODevice &m_device;
    qint64 m_size = 0;
    qint64 m_pos = 0;
    QString m_error;
};
