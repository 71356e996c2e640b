#pragma once
#include <QString>

class ImageDocument;
class Prompts;
class SettingsStore;

// The save commands of an image document, without windows: dialogs and messages go
// through Prompts, so the image window only calls these and refreshes its caption
// (FileNameOf(AFCurfile)) and menus from the document's stateChanged.
class DocumentSaver {
public:
    DocumentSaver(Prompts &prompts, SettingsStore &settings) : m_prompts(prompts), m_settings(settings) {}

    // "&Save": writes to AFCurfile when it names an existing file of a type the table
    // writes; otherwise (a new image, a file gone, an extension such as .jpeg or .tif)
    // runs SaveAs. A failed write is shown with the save error and the reason, and the
    // document stays unsaved. True only when the document was written.
    bool Save(ImageDocument &document);
    // "Save &As...": the save dialog (title "Save As", JPEG filter first chosen); the
    // chosen filter decides the format and the name's extension; replacing an existing
    // file of that name is asked first. False when cancelled, refused or failed (shown).
    bool SaveAs(ImageDocument &document);

private:
    bool write(ImageDocument &document, const QString &path);

    Prompts &m_prompts;
    SettingsStore &m_settings;
};

// What "Image Properties" shows, label by label.
struct ImageProperties {
    QString title;            // "Title :"
    QString path;             // "Path :"
    QString originalFileSize; // "Original File Size :"
    QString currentFileSize;  // "Current File Size :"
    QString imageHeight;      // "Image Height :"
    QString imageWidth;       // "Image Width :"
};

// The properties of a document. The current size is that of the background alone
// written as a 24-bit BMP, measured through the work file "TempBmp.Tmp" in workFolder
// (removed again); empty when it cannot be written there.
ImageProperties imagePropertiesOf(const ImageDocument &document, const QString &workFolder);
