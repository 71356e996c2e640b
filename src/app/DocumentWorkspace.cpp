#include "app/DocumentWorkspace.h"

#include "base/AppPaths.h"
#include "base/BusyPointer.h"
#include "base/DialogFolders.h"
#include "base/FileHelpers.h"
#include "base/Prompts.h"
#include "editor/ImageDocument.h"
#include "editor/widgets/frmImage.h"
#include "editor/widgets/frmNew.h"
#include "imaging/ImageFiles.h"

#include <QAction>
#include <QColor>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>

DocumentWorkspace::DocumentWorkspace(QMdiArea &area, const AppPaths &paths, SettingsStore &settings, Prompts &prompts,
                                     ToolSettings &toolSettings, ColourBox &colourBox, std::function<int()> currentTool,
                                     QObject *parent)
    : QObject(parent), m_area(area), m_paths(paths), m_settings(settings), m_prompts(prompts),
      m_toolSettings(toolSettings), m_colourBox(colourBox), m_currentTool(std::move(currentTool))
{
    connect(&m_area, &QMdiArea::subWindowActivated, this, &DocumentWorkspace::onSubWindowActivated);
    // Picture files dropped on the empty area open as documents.
    buildActions();
    m_viewport = m_area.viewport();
    m_viewport->setAcceptDrops(true);
    m_viewport->installEventFilter(this);
}

QList<frmImage *> DocumentWorkspace::documents() const
{
    QList<frmImage *> result;
    for (QMdiSubWindow *window : m_area.subWindowList(QMdiArea::CreationOrder))
        if (auto *image = qobject_cast<frmImage *>(window->widget()))
            result << image;
    return result;
}

frmImage *DocumentWorkspace::activeDocument() const
{
    if (QMdiSubWindow *active = m_area.activeSubWindow())
        if (auto *image = qobject_cast<frmImage *>(active->widget()))
            return image;
    return m_lastActive.data();
}

frmImage *DocumentWorkspace::createWindow()
{
    return new frmImage({m_prompts, m_settings, m_paths.workFolder(), &m_toolSettings, &m_colourBox, m_currentTool});
}

void DocumentWorkspace::buildActions()
{
    struct Definition {
        const char *caption;
        const char *name;
        void (DocumentWorkspace::*slot)();
    };
    const Definition definitions[] = {
        {"&Save", "cmdSave", &DocumentWorkspace::Save},
        {"Save &As...", "cmdSaveAs", &DocumentWorkspace::SaveAs},
        {"&Close", "cmdClose", &DocumentWorkspace::Close},
        {"&Undo", "cmdUndo", &DocumentWorkspace::Undo},
        {"R&edo", "cmdRedo", &DocumentWorkspace::Redo},
        {"Image Properties", "cmdImageProperties", &DocumentWorkspace::Properties},
    };
    for (const Definition &definition : definitions) {
        auto *action = new QAction(QString::fromLatin1(definition.caption), this);
        action->setObjectName(QString::fromLatin1(definition.name));
        connect(action, &QAction::triggered, this, definition.slot);
        m_actions << action;
    }
    refreshActions();
}

QAction &DocumentWorkspace::action(Command command) const
{
    return *m_actions.at(int(command));
}

void DocumentWorkspace::refreshActions()
{
    frmImage *active = activeDocument();
    for (QAction *each : m_actions)
        each->setEnabled(active != nullptr);
    action(Command::Undo).setEnabled(active && active->document().canUndo());
    action(Command::Redo).setEnabled(active && active->document().canRedo());
}

void DocumentWorkspace::showWindow(frmImage &window)
{
    QMdiSubWindow *frame = m_area.addSubWindow(&window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    ++m_count;
    connect(&window, &QObject::destroyed, this, [this] {
        --m_count;
        emit documentCountChanged(m_count);
        // Not now: the MDI window going is half destroyed and may still be the active one.
        QMetaObject::invokeMethod(this, &DocumentWorkspace::refreshActions, Qt::QueuedConnection);
    });
    connect(&window, &frmImage::zoomTextChanged, this, [this, &window](const QString &text) {
        if (activeDocument() == &window)
            emit zoomTextChanged(text);
    });
    frame->show();
    window.FitImageWindow();
    m_area.setActiveSubWindow(frame);
    emit documentCountChanged(m_count);
}

frmImage *DocumentWorkspace::startWindow()
{
    auto *window = createWindow();
    // The number keeps its sign position: "Image  1".
    window->setWindowTitle(QStringLiteral("Image  %1").arg(m_count + 1));
    return window;
}

frmImage *DocumentWorkspace::newImage(QSize size, const QColor &colour)
{
    frmImage *window = startWindow();
    window->newPicture(size, colour);
    showWindow(*window);
    return window;
}

ImageDocument *DocumentWorkspace::activeImage()
{
    frmImage *active = activeDocument();
    return active ? &active->document() : nullptr;
}

bool DocumentWorkspace::showTagged(const QString &tag)
{
    const QList<frmImage *> open = documents();
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        if ((*it)->document().Tag() != tag)
            continue;
        if (auto *frame = qobject_cast<QMdiSubWindow *>((*it)->parentWidget())) {
            if (frame->isMinimized())
                frame->showNormal();
            m_area.setActiveSubWindow(frame);
        }
        return true;
    }
    return false;
}

void DocumentWorkspace::editPicture(const QImage &picture, const QString &tag)
{
    BusyPointer busy;
    frmImage *window = startWindow();
    window->newPicture(picture);
    window->document().setTag(tag);
    showWindow(*window);
}

bool DocumentWorkspace::newTaggedImage(QSize size, const QString &tag)
{
    const std::optional<NewImageChoice> choice = askNewImage(size);
    if (!choice)
        return false;
    newImage(choice->size, choice->colour)->document().setTag(tag);
    return true;
}

frmImage *DocumentWorkspace::openFile(const QString &path)
{
    BusyPointer busy;
    auto *window = createWindow();
    QString why;
    if (!window->openPicture(path, &why)) {
        delete window;
        m_prompts.warning(kUnreadablePictureText.arg(FileNameOf(path)), path + QStringLiteral(": ") + why);
        return nullptr;
    }
    showWindow(*window);
    return window;
}

void DocumentWorkspace::openFiles(const QStringList &paths)
{
    for (const QString &path : paths)
        openFile(path);
}

std::optional<DocumentWorkspace::NewImageChoice> DocumentWorkspace::askNewImage(QSize size)
{
    if (m_newImageDialog)
        return m_newImageDialog(size);
    frmNew dialog(m_prompts, m_area.window());
    dialog.setImageSize(size);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return NewImageChoice{dialog.imageSize(), dialog.colour()};
}

void DocumentWorkspace::New()
{
    if (const std::optional<NewImageChoice> choice = askNewImage(frmNew::kDefaultSize))
        newImage(choice->size, choice->colour);
}

std::optional<QString> DocumentWorkspace::choosePictureFile()
{
    return chooseFileToOpen(m_prompts, m_settings, DialogKind::OpenImage, OpenPictureFilter);
}

void DocumentWorkspace::Open()
{
    if (const std::optional<QString> path = choosePictureFile())
        openFile(*path);
}

void DocumentWorkspace::Save()
{
    if (frmImage *document = activeDocument())
        document->Save();
}

void DocumentWorkspace::SaveAs()
{
    if (frmImage *document = activeDocument())
        document->SaveAs();
}

void DocumentWorkspace::Close()
{
    if (frmImage *document = activeDocument())
        if (auto *frame = qobject_cast<QMdiSubWindow *>(document->parentWidget()))
            frame->close();
}

void DocumentWorkspace::Undo()
{
    if (frmImage *document = activeDocument())
        document->Undo();
}

void DocumentWorkspace::Redo()
{
    if (frmImage *document = activeDocument())
        document->Redo();
}

void DocumentWorkspace::Properties()
{
    if (frmImage *document = activeDocument())
        document->showProperties();
}

bool DocumentWorkspace::closeAll()
{
    for (frmImage *document : documents()) {
        auto *frame = qobject_cast<QMdiSubWindow *>(document->parentWidget());
        if (!frame)
            continue;
        // The question names the window it is about: show that one.
        m_area.setActiveSubWindow(frame);
        if (!frame->close())
            return false;
    }
    return true;
}

void DocumentWorkspace::onSubWindowActivated(QMdiSubWindow *window)
{
    auto *image = window ? qobject_cast<frmImage *>(window->widget()) : nullptr;
    if (image)
        m_lastActive = image;
    frmImage *active = activeDocument();
    disconnect(m_stateConnection);
    if (active)
        m_stateConnection = connect(&active->document(), &ImageDocument::stateChanged, this, &DocumentWorkspace::refreshActions);
    refreshActions();
    emit activeDocumentChanged(active);
    emit zoomTextChanged(active ? active->ZoomText() : QString());
}

bool DocumentWorkspace::eventFilter(QObject *watched, QEvent *event)
{
    // Compared by address only: the filter also sees the area's last events while it is
    // being destroyed.
    if (watched == m_viewport) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            QStringList files;
            for (const QUrl &url : drop->mimeData()->urls())
                if (url.isLocalFile())
                    files << url.toLocalFile();
            if (files.isEmpty())
                break;
            drop->acceptProposedAction();
            openFiles(files);
            return true;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
