#pragma once
#include <QSize>

class ImageDocument;
class QImage;
class QString;

// What the face commands may do with the image documents, and no more. A document
// belongs to a face while its Tag is the model number, "-" and the face number.
class FaceDocuments {
public:
    virtual ~FaceDocuments() = default;

    // The document the face commands work on: the active image window, else the image
    // window active last (the 3D view may be the active window). Null when none is open.
    virtual ImageDocument *activeImage() = 0;
    // Brings the document tagged `tag` to the front (the last opened of several); false
    // when there is none.
    virtual bool showTagged(const QString &tag) = 0;
    // Opens a new image window ("Image  n") showing picture, tagged, fitted to it, with
    // its first history step.
    virtual void editPicture(const QImage &picture, const QString &tag) = 0;
    // Asks for a new image in the New Image dialog, pre-filled with size, and opens it
    // tagged as New does. False when the dialog is cancelled.
    virtual bool newTaggedImage(QSize size, const QString &tag) = 0;
};
