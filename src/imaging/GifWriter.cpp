#include "imaging/GifWriter.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <memory>
#include <vector>

namespace {

// Speed 1 (best) .. 10 (fastest) of libimagequant. The default (4) takes about 200 ms of
// CPU for a 500 x 500 picture; 10 takes about 60 ms, and with dithering the difference
// in the written picture is slight.
constexpr int QuantiseSpeed = 10;

struct LiqAttrDeleter {
    void operator()(liq_attr *attr) const { liq_attr_destroy(attr); }
};
struct LiqImageDeleter {
    void operator()(liq_image *image) const { liq_image_destroy(image); }
};
struct LiqResultDeleter {
    void operator()(liq_result *result) const { liq_result_destroy(result); }
};
struct GifMapDeleter {
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};

int writeToDevice(GifFileType *gif, const GifByteType *bytes, int length)
{
    auto *device = static_cast<QIODevice *>(gif->UserData);
    return int(device->write(reinterpret_cast<const char *>(bytes), length));
}

// Closes the GIF (flushing it) on every path; close() reports whether that worked.
class GifOutput {
public:
    explicit GifOutput(QIODevice &device) { m_gif = EGifOpen(&device, writeToDevice, &m_error); }
    ~GifOutput() { close(); }
    GifOutput(const GifOutput &) = delete;
    GifOutput &operator=(const GifOutput &) = delete;

    GifFileType *get() const { return m_gif; }
    bool close()
    {
        if (!m_gif)
            return true;
        int error = 0;
        const bool ok = EGifCloseFile(m_gif, &error) == GIF_OK;
        m_gif = nullptr;
        return ok;
    }
    int openError() const { return m_error; }

private:
    GifFileType *m_gif = nullptr;
    int m_error = 0;
};

QString gifError(const char *step, int code)
{
    const char *text = GifErrorString(code);
    return QStringLiteral("GIF %1 failed: %2").arg(QLatin1String(step), QLatin1String(text ? text : "unknown error"));
}

} // namespace

QString writeGif(const QImage &picture, QIODevice &device)
{
    const int width = picture.width();
    const int height = picture.height();
    if (width < 1 || height < 1 || width > 65535 || height > 65535)
        return QStringLiteral("GIF pictures are 1 to 65535 pixels wide and high.");

    // Alpha is all or nothing in a GIF: below half is transparent, the rest opaque.
    QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    bool anyTransparent = false;
    for (int y = 0; y < height; ++y) {
        uchar *p = rgba.scanLine(y);
        for (int x = 0; x < width; ++x, p += 4) {
            if (p[3] < 128) {
                p[0] = p[1] = p[2] = p[3] = 0;
                anyTransparent = true;
            } else {
                p[3] = 255;
            }
        }
    }

    std::unique_ptr<liq_attr, LiqAttrDeleter> attr(liq_attr_create());
    if (!attr)
        return QStringLiteral("GIF palette: out of memory.");
    liq_set_speed(attr.get(), QuantiseSpeed);
    // One entry stays free for the transparent colour when the picture needs one.
    liq_set_max_colors(attr.get(), anyTransparent ? 255 : 256);

    std::vector<void *> rows(std::size_t(height), nullptr);
    for (int y = 0; y < height; ++y)
        rows[std::size_t(y)] = rgba.scanLine(y);
    std::unique_ptr<liq_image, LiqImageDeleter> image(liq_image_create_rgba_rows(attr.get(), rows.data(), width, height, 0));
    if (!image)
        return QStringLiteral("GIF palette: cannot take the picture.");
    liq_result *rawResult = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &rawResult) != LIQ_OK || !rawResult)
        return QStringLiteral("GIF palette: quantisation failed.");
    std::unique_ptr<liq_result, LiqResultDeleter> result(rawResult);
    liq_set_dithering_level(result.get(), 1.0f);

    std::vector<GifByteType> indices(std::size_t(width) * std::size_t(height));
    if (liq_write_remapped_image(result.get(), image.get(), indices.data(), indices.size()) != LIQ_OK)
        return QStringLiteral("GIF palette: remapping failed.");
    const liq_palette *palette = liq_get_palette(result.get());

    int colourCount = int(palette->count);
    int transparentIndex = -1;
    if (anyTransparent) {
        transparentIndex = colourCount++;
        for (int y = 0; y < height; ++y) {
            const uchar *p = rgba.constScanLine(y);
            GifByteType *line = indices.data() + std::size_t(y) * std::size_t(width);
            for (int x = 0; x < width; ++x) {
                if (p[4 * x + 3] == 0)
                    line[x] = GifByteType(transparentIndex);
            }
        }
    }

    // A GIF colour map has a power-of-two size; unused entries are black.
    int mapSize = 2;
    while (mapSize < colourCount)
        mapSize *= 2;
    std::vector<GifColorType> colours(std::size_t(mapSize), GifColorType{0, 0, 0});
    for (unsigned i = 0; i < palette->count; ++i)
        colours[i] = GifColorType{palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
    std::unique_ptr<ColorMapObject, GifMapDeleter> map(GifMakeMapObject(mapSize, colours.data()));
    if (!map)
        return QStringLiteral("GIF colour map: out of memory.");

    GifOutput output(device);
    GifFileType *gif = output.get();
    if (!gif)
        return gifError("open", output.openError());
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, width, height, GifBitSize(mapSize), 0, map.get()) != GIF_OK)
        return gifError("header", gif->Error);
    if (transparentIndex >= 0) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = transparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_OK)
            return gifError("transparency", gif->Error);
    }
    if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_OK)
        return gifError("image", gif->Error);
    for (int y = 0; y < height; ++y) {
        if (EGifPutLine(gif, indices.data() + std::size_t(y) * std::size_t(width), width) != GIF_OK)
            return gifError("pixels", gif->Error);
    }
    if (!output.close())
        return QStringLiteral("GIF write failed.");
    return {};
}
