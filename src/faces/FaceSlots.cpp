#include "faces/FaceSlots.h"

#include "base/AppPaths.h"
#include "base/Logging.h"

#include <QFile>
#include <QSaveFile>

QString facePictureName(int index, const QString &extension)
{
    return QStringLiteral("Face%1.%2").arg(index).arg(extension);
}

WorkTextures::WorkTextures(const AppPaths &paths) : m_folder(paths.workFolder())
{
}

QString WorkTextures::path(int index) const
{
    return m_folder + QStringLiteral("/Texture%1.bmp").arg(index);
}

bool WorkTextures::exists(int index) const
{
    return QFile::exists(path(index));
}

bool WorkTextures::write(int index, const QImage &picture) const
{
    if (picture.isNull())
        return false;
    QSaveFile file(path(index));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // RGB32 makes Qt write a 24-bit BMP, which every reader takes.
    if (!picture.convertToFormat(QImage::Format_RGB32).save(&file, "BMP")) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qCWarning(lcFaces) << "cannot write work texture" << path(index) << file.errorString();
        return false;
    }
    return true;
}

void WorkTextures::remove(int index) const
{
    QFile::remove(path(index));
}

void WorkTextures::removeAll() const
{
    for (int i = 1; i <= kMaxFaces; ++i)
        remove(i);
}
