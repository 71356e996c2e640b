#pragma once
#include "faces/TemplateLibrary.h"
#include "faces/TemplatePictures.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

class Prompts;

// The template operations the templates dialog runs, with the messages the user sees.
// They change only the library file; putting pictures on the face slots, refreshing
// the textures, recording face history and closing the dialog stay with the caller.

inline const QString kTemplateNameMissingText =
    QStringLiteral("Please type a template name to continue. Otherwise press cancel.");
inline const QString kTemplateOverwriteText = QStringLiteral("Overwrite existing template?.");
inline const QString kTemplateDeleteQuestionText = QStringLiteral("Do you want to delete selected template(s)?");
inline const QString kTemplateSelectText = QStringLiteral("Please select a template.");

// Save(name): stores faces (the filled face slots) as template name. An empty name is
// refused; for every template of exactly that name the user is asked whether to
// overwrite it, the faces that cannot be stored (packTemplate's skipped) named as the
// question's detail, and a No stops with nothing written. A new template's faces that
// cannot be stored, and failed writes, are shown. An overwrite whose template another
// program changed meanwhile is refused. True when the template was stored (the dialog
// then closes).
bool saveTemplate(TemplateLibrary &library, const QString &name, const QList<FacePicture> &faces,
                  const QString &workFolder, int jpegQuality, Prompts &prompts);

// Delete(selected positions): asks first, refuses without a current list item
// (currentPosition -1), then removes every template named like a selected one. True
// when the library was changed (the dialog refills its list from library.index()).
bool deleteTemplates(TemplateLibrary &library, const QList<int> &selectedPositions, int currentPosition,
                     Prompts &prompts);

// The file side of Assign(list position): the pictures template position puts on slots
// 1..faceCount (faces beyond faceCount are not read out). nullopt, with nothing to
// change, when there is no current item (-1), the library is empty or the record cannot
// be read (that is shown). Faces skipped for unsafe names are shown.
std::optional<AssignedFaces> assignTemplate(const TemplateLibrary &library, int position, int faceCount,
                                            const QString &workFolder, Prompts &prompts);

// For a render that takes its faces from a template: writes the pictures of faces
// 1..faceCount of the last template named name in the library at libraryPath into
// folder (an empty one: nothing there is replaced). files maps face number -> written
// file and skipped tells each face that could not be written; error is set (and nothing
// written) when the library is missing, cannot be read or has no such template.
struct ExtractedFaces {
    QMap<int, QString> files;   // face number -> written file
    QMap<int, QString> skipped; // face number -> why it was not written
    QString error;
};
ExtractedFaces extractTemplateFaces(const QString &libraryPath, const QString &name, const QString &folder,
                                    int faceCount = kTemplateFaceCount);
