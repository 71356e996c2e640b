#include "app/TextDialogLink.h"

#include "app/DocumentWorkspace.h"
#include "editor/ImageDocument.h"
#include "editor/widgets/frmImage.h"
#include "text/widgets/frmText.h"

#include <QMouseEvent>
#include <QScrollBar>

namespace {

QPointF visibleTopLeftOf(frmImage &window)
{
    return visibleTopLeft(window.horizontalBar().value(), window.verticalBar().value(), window.Factor());
}

} // namespace

TextDialogLink::TextDialogLink(DocumentWorkspace &documents, Prompts &prompts, QWidget &dialogParent)
    : QObject(&dialogParent), m_documents(documents), m_dialog(new frmText(prompts, &dialogParent))
{
    connect(&documents, &DocumentWorkspace::activeDocumentChanged, this, &TextDialogLink::watch);
}

void TextDialogLink::insertText()
{
    frmImage *window = m_documents.activeDocument();
    if (!window)
        return;
    m_dialog->insertText(window->document(), visibleTopLeftOf(*window));
}

void TextDialogLink::watch(frmImage *window)
{
    if (window)
        window->canvas().installEventFilter(this);
}

bool TextDialogLink::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonDblClick ||
        static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return false;
    for (QObject *parent = watched; parent; parent = parent->parent())
        if (auto *window = qobject_cast<frmImage *>(parent))
            return editSelectedText(*window);
    return false;
}

bool TextDialogLink::editSelectedText(frmImage &window)
{
    ImageDocument &document = window.document();
    const std::shared_ptr<Layer> selected = document.layers().selLayer();
    if (!selected || selected->kind() != LayerKind::Text)
        return false;
    m_dialog->editText(document, std::static_pointer_cast<FontLayer>(selected), visibleTopLeftOf(window));
    return true;
}
