#pragma once
#include "faces/TemplatePictures.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <array>

inline constexpr int kMaxFaces = 15;

// Shown when a face's work texture cannot be written; the system's reason follows as
// detail.
inline const QString kWorkTextureFailureText =
    QStringLiteral("The picture could not be put on the face: its work file could not be written.");

// FacePictureName: entry i is the file name slot i's picture has inside a template
// ("Face2.jpg"), empty while the slot has no picture. Entry 0 belongs to no slot.
using FacePictureNames = std::array<QString, kMaxFaces + 1>;

// "Face" + index + "." + extension.
QString facePictureName(int index, const QString &extension);

// What a change of a slot came to: ok, or the reason it was refused ("Texture2.bmp: No
// space left on device"), with the slot left exactly as it was.
struct SlotResult {
    QString error;
    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }
};

// The face slots of the current cover model, numbered 1..count(): each slot's picture,
// its picture name and its work texture "Texture<i>.bmp" in the work folder, the file
// the renderer reads the face from. The three never disagree: a slot has a picture
// name and a work texture exactly when it has a picture, and the work texture holds
// that picture as a 24-bit BMP. Every change goes through the operations below; a
// change whose work texture cannot be written is refused and leaves the slot as it was.
// slotChanged(i) follows every change of slot i.
class FaceSlots : public QObject {
    Q_OBJECT
public:
    explicit FaceSlots(QString workFolder, QObject *parent = nullptr);
    // Work textures are work files: they go with the slots.
    ~FaceSlots() override;

    // The current model's face count, 0..15.
    int count() const { return m_count; }
    // A new model with n faces: slots 1..n keep what they hold, the others are emptied.
    void setCount(int n);

    // A null picture and an empty name outside 1..count().
    QImage picture(int index) const;
    QString pictureName(int index) const;
    bool hasPicture(int index) const { return !picture(index).isNull(); }
    // Entry i of all slots' picture names (entry 0 and slots above count() empty).
    FacePictureNames pictureNames() const;
    // Path of slot index's work texture (whether or not it exists).
    QString workTexture(int index) const;

    // Puts picture under name on slot index (1..count()); a null picture empties it. A
    // picture without a name is named "Face<i>." (no extension).
    SlotResult setFace(int index, const QImage &picture, const QString &name);
    // Empties slot index: no picture, no name, no work texture.
    void clearFace(int index);
    // A template's faces onto all slots at once: slot i gets faces[i - 1] when that has
    // a name and a picture, else it is emptied. All or nothing: when a work texture
    // cannot be written, every slot stays as it was.
    SlotResult assignTemplate(const QList<FacePicture> &faces);
    // Slots 1..count() with a picture (and so a name), in slot order.
    QList<FacePicture> filledFaces() const;

    // Deletes every work texture Texture1..15.bmp, whoever wrote it (exit clean-up).
    void removeWorkTextures() const;

signals:
    void slotChanged(int index);

private:
    struct Slot {
        QImage picture;
        QString name;
    };
    bool inRange(int index) const { return index >= 1 && index <= m_count; }
    void empty(int index);

    QString m_folder;
    int m_count = 0;
    std::array<Slot, kMaxFaces + 1> m_slots;
};
