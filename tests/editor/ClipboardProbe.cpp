// Another program reading the clipboard, as a paste in it would: prints the MIME types
// the clipboard offers, one a line, then "image WxH" when it gives a picture and
// "text <text>" when it gives text.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return 2;
    for (const QString &format : data->formats())
        std::printf("%s\n", qPrintable(format));
    if (data->hasImage()) {
        const QImage picture = qvariant_cast<QImage>(data->imageData());
        std::printf("image %dx%d\n", picture.width(), picture.height());
    }
    if (data->hasText())
        std::printf("text %s\n", qPrintable(data->text()));
    return 0;
}
