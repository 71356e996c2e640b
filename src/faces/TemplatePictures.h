#pragma once
#include "base/SafeFiles.h"
#include "faces/TemplateFormat.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// Turning face pictures into a template record and back. Face slots come in and go out
// as plain data, so the face panel, the templates dialog and vantrel-cli share this code.

// One filled face slot: its number 1..15, its `FacePictureName` ("Face2.jpg") and its
// picture.
struct FacePicture {
    int faceNumber = 0;
    QString pictureName;
    QImage picture;
};

// Result of packing: the record and, for each face that could not be stored, a
// sentence for the user.
struct PackedTemplate {
    TemplateRecord record;
    QStringList skipped;
};

// Builds the record named name: each face whose picture name has an extension of the
// file-type table (png, jpg, gif, bmp, in any letter case) is written with that writer
// (JPEG with jpegQuality 0..100) into a private folder inside workFolder, and the file's
// bytes are stored with the picture name. A face with another extension, an unusable
// name or a failed write is not stored and is listed in skipped. The written files are
// removed again.
PackedTemplate packTemplate(const QString &name, const QList<FacePicture> &faces, const QString &workFolder,
                            int jpegQuality);

// The file name face slot of a template is written under: "Face" + slot + "." + the
// extension of its stored FileName when that is one of the file-type table's (png, jpg,
// gif, bmp, in any letter case), as the program itself names faces; empty otherwise.
// A stored FileName is never used as a path: a library may come from anywhere.
QString templateFaceFileName(int slot, const QString &storedName);

// A face of a record written out as a file.
struct UnpackedFile {
    int faceNumber = 0;
    QString pictureName; // templateFaceFileName(faceNumber, stored FileName)
    QString path;        // folder + "/" + pictureName
};

struct UnpackedFiles {
    QList<UnpackedFile> files;
    QStringList skipped;      // one sentence per face not written
    QList<int> skippedFaces;  // their face numbers, in the same order
};

// What unpacking does with a file already at a face's name. A symbolic link there is
// never followed nor replaced, whichever is chosen.
enum class ExistingFiles { Keep, Replace };

// Writes the pictures of faces 1..faceCount (at most 15) of record into folder, each
// under templateFaceFileName(). A face whose stored name has no picture extension, whose
// file exists (unless Replace) or is a link, or whose write fails is skipped and told
// in skipped; nothing is written outside folder or under another name. durability is
// Kept for files the user keeps, Temporary for work files.
UnpackedFiles unpackTemplateFiles(const TemplateRecord &record, const QString &folder,
                                  int faceCount = kTemplateFaceCount, ExistingFiles existing = ExistingFiles::Keep,
                                  Durability durability = Durability::Kept);

// What a template puts on the face slots 1..faceCount: for slot i, faces[i - 1]. A face
// without a picture name, or with one that was skipped, is empty (no name, null
// picture); a stored file that does not read as a picture keeps its name but gives a
// null picture. The names are templateFaceFileName()'s. The files are unpacked in a private folder inside workFolder and
// removed again.
struct AssignedFaces {
    QList<FacePicture> faces;
    QStringList skipped;
};
AssignedFaces readTemplateFaces(const TemplateRecord &record, int faceCount, const QString &workFolder);

// The picture of one stored face (for the templates dialog's preview); null when the
// face is empty or its bytes are not a picture.
QImage pictureOfTemplateFace(const TemplateFace &face, const QString &workFolder);
