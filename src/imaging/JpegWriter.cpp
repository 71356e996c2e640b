#include "imaging/JpegWriter.h"

#include <QColorSpace>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps
// back into encode(). encode() therefore holds no object with a destructor.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpOnError(j_common_ptr info)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings would go to stderr; a warning while compressing never changes the result.
void dropMessage(j_common_ptr, int) {}

// rgb is Format_RGB888; dotsPerInch 0 writes no density, an empty iccProfile none. On
// success *out holds the file (malloc'd, the caller frees it, also after a failure when
// not null).
bool encode(const QImage &rgb, int quality, int dotsPerInch, const QByteArray &iccProfile, unsigned char **out,
            unsigned long *size, ErrorManager &errors)
{
    jpeg_compress_struct info{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpOnError;
    errors.base.emit_message = dropMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (quality >= kJpegFullChromaQuality) {
        for (int c = 0; c < info.num_components; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    }
    info.optimize_coding = TRUE;
    if (dotsPerInch > 0) {
        info.density_unit = 1; // dots per inch
        info.X_density = info.Y_density = static_cast<UINT16>(dotsPerInch);
    }
    jpeg_start_compress(&info, TRUE);
    if (!iccProfile.isEmpty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET *>(iccProfile.constData()),
                               static_cast<unsigned int>(iccProfile.size()));
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPLE *>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

QString writeJpeg(const QImage &picture, QIODevice &device, int quality, std::optional<int> dotsPerInch)
{
    if (picture.isNull())
        return QStringLiteral("there is no picture");
    if (dotsPerInch && (*dotsPerInch < 1 || *dotsPerInch > 65535))
        return QStringLiteral("a density of %1 dots per inch does not fit a JPEG file").arg(*dotsPerInch);
    // Computed once: Qt builds the profile from the colour space's description.
    static const QByteArray srgbProfile = QColorSpace(QColorSpace::SRgb).iccProfile();
    const QColorSpace own = picture.colorSpace();
    const QByteArray profile = own.isValid() && own != QColorSpace(QColorSpace::SRgb) ? own.iccProfile() : srgbProfile;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    ErrorManager errors{};
    const bool ok = encode(rgb, std::clamp(quality, 0, 100), dotsPerInch.value_or(0), profile, &buffer, &size, errors);
    QString error;
    if (!ok)
        error = QStringLiteral("the JPEG encoder failed (%1)").arg(QString::fromLocal8Bit(errors.message));
    else if (device.write(reinterpret_cast<const char *>(buffer), static_cast<qint64>(size)) != static_cast<qint64>(size))
        error = device.errorString();
    std::free(buffer);
    return error;
}
