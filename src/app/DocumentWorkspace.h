#pragma once
#include "app/FaceDocuments.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include <functional>
#include <optional>

class AppPaths;
class ColourBox;
class QAction;
class Prompts;
class QMdiArea;
class QMdiSubWindow;
class QWidget;
class SettingsStore;
class frmImage;
struct ToolSettings;

// The image documents of the main window: creates their windows in the MDI area (New,
// Open, files from the command line or dropped on the area), numbers new ones from
// ImageCount, knows the active document and runs the document commands on it.
//
// The active document is the active MDI window when that is an image window, else the
// image window that was active last (the 3D view may be the active window meanwhile).
class DocumentWorkspace : public QObject, public FaceDocuments {
    Q_OBJECT
public:
    struct NewImageChoice {
        QSize size;
        QColor colour;
    };
    // Shows the New Image dialog pre-filled with the given size (New: 350 x 400);
    // nothing when cancelled.
    using NewImageDialog = std::function<std::optional<NewImageChoice>(QSize)>;

    // The windows' tools read toolSettings, colourBox and currentTool (`CurrentTool`).
    DocumentWorkspace(QMdiArea &area, const AppPaths &paths, SettingsStore &settings, Prompts &prompts,
                      ToolSettings &toolSettings, ColourBox &colourBox, std::function<int()> currentTool,
                      QObject *parent = nullptr);

    // ImageCount: the image windows open now.
    int ImageCount() const { return m_count; }
    QList<frmImage *> documents() const;
    frmImage *activeDocument() const;

    // NewImageWindow with a new picture: caption "Image" + ImageCount with its sign
    // position ("Image  1"), sized to the picture, first history step.
    frmImage *newImage(QSize size, const QColor &colour);
    // A window for a picture file, captioned with its name. An unreadable file opens no
    // window; the user is told which file and why. Null then.
    frmImage *openFile(const QString &path);
    // Each file as openFile does, in order (the command line, a drop).
    void openFiles(const QStringList &paths);
    // The "Open" dialog with the picture filter, starting in the folder it was left in;
    // nothing when cancelled. Open and Paste from file share it.
    std::optional<QString> choosePictureFile();

    // For the face commands.
    ImageDocument *activeImage() override;
    bool showTagged(const QString &tag) override;
    void editPicture(const QImage &picture, const QString &tag) override;
    bool newTaggedImage(QSize size, const QString &tag) override;

    // Program exit: offers every document for saving, closing those the user lets go.
    // False as soon as one is kept (Cancel, or a save that did not happen).
    bool closeAll();

    // The active document's commands, for the document's menus to run: "&Save",
    // "Save &As...", "&Close", "&Undo", "R&edo", "Image Properties". Enabled while there is
    // an active document; Undo and Redo exactly when it has a step to go to. The menus
    // carry the keys.
    enum class Command { Save, SaveAs, Close, Undo, Redo, Properties };
    QAction &action(Command command) const;

    // The dialog New shows; tests give their own.
    void setNewImageDialog(NewImageDialog dialog) { m_newImageDialog = std::move(dialog); }

public slots:
    // "&New", "&Open...".
    void New();
    void Open();
    // Document commands on the active document; nothing without one.
    void Save();
    void SaveAs();
    void Close();
    void Undo();
    void Redo();
    void Properties();

signals:
    // ImageCount after a window opened or closed (the image tool bar hides at 0).
    void documentCountChanged(int count);
    // The active document changed (null: none left).
    void activeDocumentChanged(frmImage *document);
    // The active document's zoom, "1:1" and so on; empty with no document.
    void zoomTextChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmImage *createWindow();
    void showWindow(frmImage &window);
    void onSubWindowActivated(QMdiSubWindow *window);
    std::optional<NewImageChoice> askNewImage(QSize size);
    frmImage *startWindow();
    void buildActions();
    void refreshActions();

    QMdiArea &m_area;
    QWidget *m_viewport = nullptr;
    const AppPaths &m_paths;
    SettingsStore &m_settings;
    Prompts &m_prompts;
    ToolSettings &m_toolSettings;
    ColourBox &m_colourBox;
    std::function<int()> m_currentTool;
    int m_count = 0;
    QPointer<frmImage> m_lastActive;
    NewImageDialog m_newImageDialog;
    QList<QAction *> m_actions; // by Command
    QMetaObject::Connection m_stateConnection;
};
