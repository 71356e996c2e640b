/*
 * Wraps TemplateLibrary calls with the prompts the templates dialog shows. Each function checks
 * its input, reports any TemplateStatus failure through Prompts, and answers with a bool or an
 * optional so the caller knows whether anything changed. extractTemplateFaces is the exception: it
 * opens its own library and returns its errors in the result instead of prompting.
 */
#include "faces/TemplateActions.h"

#include "base/Prompts.h"

#include <QDir>

namespace {

void showSkipped(const QStringList &skipped, Prompts &prompts)
{
    // Skipped faces are listed one per line in a single warning; nothing is shown when none were
    // skipped.
    if (!skipped.isEmpty())
        prompts.warning(skipped.join(QLatin1Char('\n')));
}

} // namespace

bool saveTemplate(TemplateLibrary &library, const QString &name, const QList<FacePicture> &faces,
                  const QString &workFolder, int jpegQuality, Prompts &prompts)
{
    if (name.isEmpty()) {
        prompts.warning(kTemplateNameMissingText);
        return false;
    }
    // encodeTemplateText fails both for characters outside its code page and for names longer than
    // kTemplateTextMaxBytes bytes; both give this message.
    if (!encodeTemplateText(name)) {
        prompts.warning(QStringLiteral("The template name \"%1\" has characters a template cannot store.").arg(name));
        return false;
    }
    // The library is read again so the question and the write see the file as it is.
    if (TemplateStatus status = library.reload(); !status) {
        prompts.error(status.message);
        return false;
    }
    // Packed before the question, so the user knows which faces an overwrite would
    // drop from the stored template while the answer can still keep it as it is.
    const PackedTemplate packed = packTemplate(name, faces, workFolder, jpegQuality);
    std::optional<int> existing;
    // There is one question per template of that name, and any answer but Yes stops. Example:
    // "Blue" at positions 2 and 5 gives two questions, and existing ends as 5, the last one
    // confirmed.
    for (const int position : library.positionsNamed(name)) {
        MessageRequest question{kTemplateOverwriteText, PromptIcon::Question, PromptButtons::YesNo};
        question.detail = packed.skipped.join(QLatin1Char('\n'));
        if (prompts.message(question) != PromptAnswer::Yes)
            return false;
        existing = position;
    }
    // On an overwrite the skipped faces were already shown as the question's detail, so they are
    // warned about only for a new template.
    if (!existing)
        showSkipped(packed.skipped, prompts);
    if (TemplateStatus status = library.store(packed.record, existing); !status) {
        prompts.error(status.message);
        return false;
    }
    return true;
}

bool deleteTemplates(TemplateLibrary &library, const QList<int> &selectedPositions, int currentPosition,
                     Prompts &prompts)
{
    if (prompts.question(kTemplateDeleteQuestionText) != PromptAnswer::Yes)
        return false;
    // The question comes before this check, so without a current item the user is asked and then
    // warned.
    if (currentPosition < 0) {
        prompts.warning(kTemplateSelectText);
        return false;
    }
    // An empty selection returns quietly, with no message.
    if (selectedPositions.isEmpty())
        return false;
    if (TemplateStatus status = library.remove(selectedPositions); !status) {
        prompts.error(status.message);
        return false;
    }
    return true;
}

std::optional<AssignedFaces> assignTemplate(const TemplateLibrary &library, int position, int faceCount,
                                            const QString &workFolder, Prompts &prompts)
{
    // These two cases return nothing without showing a message.
    if (position < 0 || library.index().isEmpty())
        return std::nullopt;
    TemplateStatus status;
    const std::optional<TemplateRecord> record = library.readRecord(position, &status);
    if (!record) {
        prompts.error(status.message);
        return std::nullopt;
    }
    AssignedFaces faces = readTemplateFaces(*record, faceCount, workFolder);
    showSkipped(faces.skipped, prompts);
    return faces;
}

ExtractedFaces extractTemplateFaces(const QString &libraryPath, const QString &name, const QString &folder,
                                    int faceCount)
{
    ExtractedFaces result;
    // Builds a library object of its own from libraryPath and folder. A failure of reloadExisting
    // ends the call with nothing written.
    TemplateLibrary library(libraryPath, folder);
    if (TemplateStatus status = library.reloadExisting(); !status) {
        result.error = status.message;
        return result;
    }
    const QList<int> positions = library.positionsNamed(name);
    if (positions.isEmpty()) {
        result.error = QStringLiteral("The template library \"%1\" has no template named \"%2\".").arg(libraryPath, name);
        return result;
    }
    TemplateStatus status;
    // When several templates share the name, the last position wins.
    const std::optional<TemplateRecord> record = library.readRecord(positions.last(), &status);
    if (!record) {
        result.error = status.message;
        return result;
    }
    // The folder is made only after the record was read, so a failed lookup creates nothing.
    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("The folder \"%1\" cannot be made.").arg(folder);
        return result;
    }
    UnpackedFiles unpacked = unpackTemplateFiles(*record, folder, faceCount, ExistingFiles::Keep, Durability::Temporary);
    for (const UnpackedFile &file : unpacked.files)
        result.files.insert(file.faceNumber, file.path);
    // skipped and skippedFaces are parallel lists: reason i belongs to face skippedFaces[i].
    for (qsizetype i = 0; i < unpacked.skipped.size(); ++i)
        result.skipped.insert(unpacked.skippedFaces[i], unpacked.skipped[i]);
    return result;
}
