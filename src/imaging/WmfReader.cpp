#include "imaging/WmfReader.h"

#include <QImageReader>

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double MetafileDpi = 96.0;

// The most pixels a played metafile may have. It is drawn into a 32-bit picture, encoded
// and decoded again, and the decoder refuses pictures over Qt's allocation limit (128 MB
// in Qt 6.4), so anything larger could only cost time and memory before failing:
// a 100-byte file can declare 16384 x 16384 pixels (1 GB).
quint64 maxMetafilePixels()
{
    const quint64 limitMb = quint64(std::max(QImageReader::allocationLimit(), 0));
    return (limitMb > 0 ? limitMb : 1024) * 1024 * 1024 / 4;
}

quint32 littleEndian32(const QByteArray &bytes, int at)
{
    return quint32(uchar(bytes[at])) | quint32(uchar(bytes[at + 1])) << 8 | quint32(uchar(bytes[at + 2])) << 16 |
           quint32(uchar(bytes[at + 3])) << 24;
}

// Owns one libwmf session; the memory source is closed and the session destroyed on
// every path.
class WmfSession {
public:
    WmfSession()
    {
        wmfAPI_Options options{};
        options.function = wmf_gd_function;
        const unsigned long flags = WMF_OPT_IGNORE_NONFATAL | WMF_OPT_FUNCTION | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (wmf_api_create(&m_api, flags, &options) != wmf_E_None) {
            if (m_api)
                wmf_api_destroy(m_api);
            m_api = nullptr;
        }
    }
    ~WmfSession()
    {
        if (!m_api)
            return;
        if (m_open)
            wmf_mem_close(m_api);
        wmf_api_destroy(m_api);
    }
    WmfSession(const WmfSession &) = delete;
    WmfSession &operator=(const WmfSession &) = delete;

    wmfAPI *api() const { return m_api; }
    bool open(QByteArray &bytes)
    {
        m_open = wmf_mem_open(m_api, reinterpret_cast<unsigned char *>(bytes.data()), long(bytes.size())) == wmf_E_None;
        return m_open;
    }

private:
    wmfAPI *m_api = nullptr;
    bool m_open = false;
};

// A FILE* that writes into memory (open_memstream); the bytes are read after closing.
class MemoryStream {
public:
    MemoryStream() { m_file = ::open_memstream(&m_buffer, &m_size); }
    ~MemoryStream()
    {
        close();
        std::free(m_buffer);
    }
    MemoryStream(const MemoryStream &) = delete;
    MemoryStream &operator=(const MemoryStream &) = delete;

    FILE *file() const { return m_file; }
    QByteArray bytes()
    {
        close();
        return m_buffer ? QByteArray(m_buffer, qsizetype(m_size)) : QByteArray();
    }

private:
    void close()
    {
        if (m_file)
            std::fclose(m_file);
        m_file = nullptr;
    }

    FILE *m_file = nullptr;
    char *m_buffer = nullptr;
    std::size_t m_size = 0;
};

} // namespace

bool looksLikeMetafile(const QByteArray &bytes)
{
    if (bytes.size() < 4)
        return false;
    if (littleEndian32(bytes, 0) == 0x9AC6CDD7u) // placeable metafile key
        return true;
    // Plain disk metafile: type 1 (disk), header size 9 words, version 0x0100 or 0x0300.
    if (bytes.size() < 6)
        return false;
    const int type = uchar(bytes[0]) | uchar(bytes[1]) << 8;
    const int headerWords = uchar(bytes[2]) | uchar(bytes[3]) << 8;
    const int version = uchar(bytes[4]) | uchar(bytes[5]) << 8;
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}

QImage readMetafile(const QByteArray &source, QString *why)
{
    const QString unreadable = QStringLiteral("the metafile cannot be read");
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return QImage();
    };
    QByteArray bytes = source; // libwmf wants a writable buffer
    WmfSession session;
    if (!session.api() || !session.open(bytes))
        return refuse(unreadable);
    wmfAPI *api = session.api();
    wmfD_Rect bbox{};
    if (wmf_scan(api, 0, &bbox) != wmf_E_None)
        return refuse(unreadable);
    unsigned width = 0, height = 0;
    if (wmf_display_size(api, &width, &height, MetafileDpi, MetafileDpi) != wmf_E_None || width == 0 || height == 0)
        return refuse(unreadable);
    if (quint64(width) * height > maxMetafilePixels())
        return refuse(QStringLiteral("the metafile declares %1 x %2 pixels, more than a picture may have (%3 MB)")
                          .arg(width)
                          .arg(height)
                          .arg(maxMetafilePixels() * 4 / (1024 * 1024)));
    // libwmf's gd device hands out its in-memory picture (wmf_gd_image) without a way to
    // free it, so the metafile is drawn as PNG into a memory stream instead, which the
    // device releases itself, and decoded from there.
    wmf_gd_t *device = WMF_GD_GetData(api);
    if (!(device->flags & WMF_GD_SUPPORTS_PNG))
        return refuse(unreadable);
    MemoryStream stream;
    if (!stream.file())
        return refuse(unreadable);
    device->type = wmf_gd_png;
    device->file = stream.file();
    device->flags |= WMF_GD_OUTPUT_FILE;
    device->bbox = bbox;
    device->width = width;
    device->height = height;
    if (wmf_play(api, 0, &bbox) != wmf_E_None)
        return refuse(unreadable);
    QImage picture = QImage::fromData(stream.bytes(), "PNG");
    if (picture.isNull())
        return refuse(unreadable);
    return picture;
}
