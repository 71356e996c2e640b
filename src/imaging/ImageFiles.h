#pragma once
#include "base/SafeFiles.h"

#include <QImage>
#include <QString>

#include <optional>

// Reading and writing picture files.
//
// Reading takes regular files only (a FIFO or device is refused at once, never waited
// on), no larger than pictureFileByteLimit(), and refuses a file cut short instead of
// showing the part that is there.
//
// Pictures come back as Format_ARGB32 and fully opaque: transparent areas of a file are
// composed over black, which is how every caller (faces, documents, templates) expects
// them. Writing never destroys what was at the path before: the file is written to a
// temporary file in the same folder and renamed over the target only once it is
// complete (and, for a kept picture, on the disk), so a failure (read-only folder, full
// disk, encoder error) leaves the old file as it was and says why.

// Format codes; GIF, JPEG and PNG keep the writer codes 0, 1 and 2 that saved settings
// and templates use.
enum class PictureFormat { Gif = 0, Jpeg = 1, Png = 2, Bmp = 3 };

struct SaveResult {
    bool ok = false;
    QString error; // one line for the user or the log; empty when ok
    explicit operator bool() const { return ok; }
};

// Every format Qt's readers decode (BMP, PNG, JPEG, GIF and the rest), plus WMF through
// libwmf. A null picture when the file is missing, unreadable, damaged or not a picture;
// why then says which ("does not exist", "is not a regular file", "the picture is
// damaged (...)").
QImage LoadPictureFile(const QString &path, QString *why = nullptr);
// The same reading, with the picture's transparency kept as the file has it (LoadPictureFile
// composes it over black).
QImage ReadPictureFile(const QString &path, QString *why = nullptr);
// The largest picture file LoadPictureFile reads, in bytes: Qt's image allocation limit.
qint64 pictureFileByteLimit();

// How a picture is written.
struct PictureSaveOptions {
    int jpegQuality = 100; // 0..100 (clamped), JPEG only
    // The density recorded in the file, 1..10000 dots per inch: PNG pHYs and BMP in
    // pixels per metre (rounded), JPEG's JFIF header in dots per inch; GIF has no field
    // for it. Without it a PNG or BMP records the picture's own dotsPerMeter (Qt's 96 DPI
    // for a picture made in memory) and a JPEG only the pixels' 1:1 aspect.
    std::optional<int> dotsPerInch;
};
inline constexpr int kMinimumDotsPerInch = 1;
inline constexpr int kMaximumDotsPerInch = 10000;

// Writes the picture in the given format. jpegQuality 0..100 (clamped) is used for JPEG
// only. BMP files are 24-bit uncompressed. GIF files are quantised to 256 colours with
// pixels of alpha < 128 written as the transparent colour.
// Work files pass Durability::Temporary (checked writes, no flush to the disk).
// PNG and JPEG files say their colours are sRGB (PNG with an sRGB chunk, JPEG with an
// ICC profile), unless the picture carries another colour space, which is then written.
SaveResult SavePictureFile(const QImage &picture, const QString &path, PictureFormat format, int jpegQuality,
                           Durability durability = Durability::Kept);
SaveResult SavePictureFile(const QImage &picture, const QString &path, PictureFormat format,
                           const PictureSaveOptions &options, Durability durability = Durability::Kept);

// The file-type table every save flow applies to the name it is about to write: the
// text after the last "." of the path, lower-cased: "png", "jpg", "gif", "bmp".
// Anything else ("jpeg", "tif", no extension) has no writer.
std::optional<PictureFormat> FileTypeOfPath(const QString &path);

// Why a picture with a transparent background cannot be written to this path: the
// format its extension picks keeps no transparency, "JPEG has no transparency: use PNG
// or GIF" (BMP likewise). Empty when it can (PNG, GIF) and when the extension has no
// writer (SavePictureByExtension says so itself). Every flow that offers a transparent
// background asks this before rendering.
QString whyNoTransparency(const QString &path);

// SavePictureFile through the file-type table. An extension outside the table writes
// nothing and is reported as a failure.
SaveResult SavePictureByExtension(const QImage &picture, const QString &path, int jpegQuality,
                                  Durability durability = Durability::Kept);
SaveResult SavePictureByExtension(const QImage &picture, const QString &path, const PictureSaveOptions &options,
                                  Durability durability = Durability::Kept);

// The writers, looked up by MIME type without regard to letter case ("IMAGE/PNG" finds
// the PNG writer). Returns the writer's index in writerMimeTypes(), or -1 and leaves
// format alone when there is none.
int FindEncoder(const QString &mimeType, PictureFormat *format = nullptr);
// The MIME types of the writers, in FindEncoder's order.
const QStringList &writerMimeTypes();
// The MIME type SavePictureFile looks up for a format ("image/gif", "image/jpeg", ...).
QString mimeTypeOf(PictureFormat format);

// The file dialogs' filter strings, pairs of description and pattern joined by "|".
// Opening an image, pasting a file into an image, choosing the floor texture:
inline const QString OpenPictureFilter = QStringLiteral(
    "All supported files (*.bmp;*.Png;*.Gif;*.Jpg)|*.bmp;*.Png;*.Gif;*.Jpg|Windows or OS/2 Bitmap (*.bmp)|*.bmp|"
    "Portable Network Graphics (*.png)|*.png|Jpeg Compliant (*.Jpg)|*.jpg|CompuServe Graphics Interchange (*.gif)|*.gif");
// Loading a face from disk (adds metafiles):
inline const QString OpenFacePictureFilter = QStringLiteral(
    "All supported files (*.bmp;*.Png;*.Gif;*.Jpg;*.Wmf)|*.bmp;*.Png;*.Gif;*.Jpg;*.Wmf|Windows or OS/2 Bitmap (*.bmp)|*.bmp|"
    "Portable Network Graphics (*.png)|*.png|Jpeg Compliant (*.Jpg)|*.jpg|Windows Metafile (*.wmf)|*.wmf|"
    "CompuServe Graphics Interchange (*.gif)|*.gif");
// Saving an image or the final 3D picture; initial filter index 3 (JPEG), default
// extension "jpg":
inline const QString SavePictureFilter = QStringLiteral(
    "Windows or OS/2 Bitmap (*.bmp)|*.bmp|Portable Network Graphics (*.png)|*.png|Jpeg Compliant (*.Jpg)|*.jpg|"
    "CompuServe Graphics Interchange (*.gif)|*.gif");
inline constexpr int SavePictureFilterInitialIndex = 3;

// The extension a name gets from the save dialog's filter index (1-based): 1 "bmp",
// 2 "png", 3 "jpg", 4 "gif"; empty for any other index.
QString extensionOfSaveFilterIndex(int filterIndex);

// The name a save dialog's answer is written under: a file name without a dot first
// gets the dialog's default extension ".jpg" (dots in folder names do not count), then
// its extension is replaced by the chosen filter's, whatever was typed ("picture.png"
// with the JPEG filter -> "picture.jpg"); a filter outside the list counts as JPEG.
QString SaveNameForFilter(const QString &chosenPath, int filterIndex);

// What every picture save shows when the file could not be written; the reason goes
// under it as detail.
inline const QString kSavePictureErrorText = QStringLiteral("An error has ocurred while trying to save the image.");
// What a picture file that could not be read is reported with; %1 is the file's name and
// the reason goes under it as detail.
inline const QString kUnreadablePictureText = QStringLiteral("The file \"%1\" could not be read as a picture.");
