#pragma once
#include <QObject>

class DocumentWorkspace;
class Prompts;
class QWidget;
class frmImage;
class frmText;

// Brings the text dialog to the image documents: a new text on the active document, and
// editing a selected text layer when its window's canvas is double-clicked. The one
// dialog lives as long as this object.
class TextDialogLink : public QObject {
    Q_OBJECT
public:
    TextDialogLink(DocumentWorkspace &documents, Prompts &prompts, QWidget &dialogParent);

    // The dialog for a new text on the active document; nothing without one.
    void insertText();
    // Watches this window's canvas for double clicks (again is harmless).
    void watch(frmImage *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool editSelectedText(frmImage &window);

    DocumentWorkspace &m_documents;
    frmText *m_dialog;
};
