#include "imaging/WmfReader.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <cstring>

namespace {

constexpr double MetafileDpi = 96.0;
// A metafile that claims a giant size is refused instead of allocating gigabytes.
constexpr unsigned MaxMetafileSide = 16384;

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

QImage readMetafile(const QByteArray &source)
{
    QByteArray bytes = source; // libwmf wants a writable buffer
    WmfSession session;
    if (!session.api() || !session.open(bytes))
        return {};
    wmfAPI *api = session.api();
    wmfD_Rect bbox{};
    if (wmf_scan(api, 0, &bbox) != wmf_E_None)
        return {};
    unsigned width = 0, height = 0;
    if (wmf_display_size(api, &width, &height, MetafileDpi, MetafileDpi) != wmf_E_None || width == 0 || height == 0 ||
        width > MaxMetafileSide || height > MaxMetafileSide)
        return {};
    wmf_gd_t *device = WMF_GD_GetData(api);
    device->type = wmf_gd_image;
    device->bbox = bbox;
    device->width = width;
    device->height = height;
    if (wmf_play(api, 0, &bbox) != wmf_E_None || !device->gd_image)
        return {};
    const int *pixels = wmf_gd_image_pixels(device->gd_image);
    if (!pixels)
        return {};

    // gd keeps 0x7F as "fully transparent" in bits 24..30 and 0 as opaque.
    QImage picture(int(width), int(height), QImage::Format_ARGB32);
    for (unsigned y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(int(y)));
        for (unsigned x = 0; x < width; ++x) {
            const auto p = quint32(pixels[std::size_t(y) * width + x]);
            const quint32 gdAlpha = (p >> 24) & 0x7F;
            const quint32 alpha = 255 - (gdAlpha * 255 + 63) / 127;
            line[x] = (alpha << 24) | (p & 0x00FFFFFFu);
        }
    }
    return picture;
}
