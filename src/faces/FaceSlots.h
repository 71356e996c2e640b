#pragma once
#include <QImage>
#include <QString>

#include <array>

class AppPaths;

inline constexpr int kMaxFaces = 15;

// Where the face pictures of the current model live (the face list control keeps
// them). Faces are numbered 1..count(); a null QImage is "no picture".
class FacePictureAccess {
public:
    virtual ~FacePictureAccess() = default;
    virtual int count() const = 0;
    virtual QImage GetFaceImage(int index) const = 0;
    virtual void SetFaceImage(int index, const QImage &picture) = 0;
};

// FacePictureName: entry i is the file name slot i's picture has inside a template
// ("Face2.jpg"), empty while the slot has no picture. Entry 0 belongs to no slot.
using FacePictureNames = std::array<QString, kMaxFaces + 1>;

// "Face" + index + "." + extension.
QString facePictureName(int index, const QString &extension);

// The work textures "Texture<i>.bmp" in the work folder: the files the renderer loads
// face pictures from. A slot's work texture exists exactly when the slot has a picture.
class WorkTextures {
public:
    explicit WorkTextures(const AppPaths &paths);

    QString path(int index) const;
    bool exists(int index) const;
    // Writes the picture as a 24-bit BMP, replacing the old file only once complete.
    bool write(int index, const QImage &picture) const;
    void remove(int index) const;
    // Deletes Texture1..15 (exit clean-up).
    void removeAll() const;

private:
    QString m_folder;
};
