#include "support/PictureFileTags.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>
#include <png.h>

PngTags readPngTags(const QString &path)
{
    PngTags tags;
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(QFile::encodeName(path).constData(), "rb"), &std::fclose);
    if (!file)
        return tags;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // An ancillary chunk with a bad CRC would only be dropped with a warning: make it an
    // error, so that a damaged tag fails the read instead of reading as absent.
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngTags{};
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER) {
        tags.perMetreX = x;
        tags.perMetreY = y;
    }
    int intent = 0;
    if (png_get_sRGB(png, info, &intent))
        tags.srgbIntent = intent;
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length))
        tags.iccProfile = QByteArray(reinterpret_cast<const char *>(profile), static_cast<qsizetype>(length));
    tags.read = true;
    png_destroy_read_struct(&png, &info, nullptr);
    return tags;
}

namespace {
struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};
} // namespace

JpegTags readJpegTags(const QByteArray &file)
{
    JpegTags tags;
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = [](j_common_ptr common) { std::longjmp(reinterpret_cast<JpegErrors *>(common->err)->jump, 1); };
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return JpegTags{};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(file.constData()), static_cast<unsigned long>(file.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
        tags.read = true;
        tags.jfif = info.saw_JFIF_marker;
        tags.densityUnit = info.density_unit;
        tags.densityX = info.X_density;
        tags.densityY = info.Y_density;
        JOCTET *profile = nullptr;
        unsigned int length = 0;
        if (jpeg_read_icc_profile(&info, &profile, &length)) {
            tags.iccProfile = QByteArray(reinterpret_cast<const char *>(profile), static_cast<qsizetype>(length));
            std::free(profile);
        }
    }
    jpeg_destroy_decompress(&info);
    return tags;
}

std::pair<std::int32_t, std::int32_t> bmpPelsPerMetre(const QByteArray &file)
{
    if (file.size() < 46)
        return {-1, -1};
    auto at = [&file](int offset) {
        return static_cast<std::int32_t>(quint32(uchar(file[offset])) | quint32(uchar(file[offset + 1])) << 8
                                         | quint32(uchar(file[offset + 2])) << 16
                                         | quint32(uchar(file[offset + 3])) << 24);
    };
    return {at(38), at(42)};
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

