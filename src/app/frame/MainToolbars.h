#pragma once
#include <QObject>
#include <QString>

class AppPaths;
class CommandRegistry;
class QAction;
class QActionGroup;
class QToolBar;
class ToolSelection;

// The two toolbars in the toolbar strip: `TB_System` (New, Open, Save) and `TB2`, the
// image toolbar (clipboard, history and the thirteen drawing tools). Each button's object
// name is its key. Buttons that forward to a menu command are available exactly when that
// command is; the tool buttons mirror ToolSelection.
class MainToolbars : public QObject {
    Q_OBJECT
public:
    // The commands the forwarding buttons run.
    struct Commands {
        QAction *newImage = nullptr;
        QAction *open = nullptr;
        QAction *save = nullptr;
        QAction *cut = nullptr;
        QAction *copy = nullptr;
        QAction *paste = nullptr;
        QAction *pasteFromFile = nullptr;
        QAction *undo = nullptr;
        QAction *redo = nullptr;
    };

    // Adds both toolbars to strip; pictures come from the data folder's "toolbar".
    MainToolbars(QToolBar &strip, const AppPaths &paths, CommandRegistry &registry, ToolSelection &tools,
                 const Commands &commands);

    QToolBar &systemBar() const { return *m_system; }
    QToolBar &imageBar() const { return *m_image; }
    // A button by its key ("New", "Pointer", "Zoom", ...); null for another text.
    QAction *button(const QString &key) const;
    // The tool button at position 9..21 of `TB2`.
    QAction *toolButton(int position) const;
    // Lets the user press the button of tool (13..24) once the tool exists.
    void enableTool(int tool);

public Q_SLOTS:
    // `TB2` is shown only while an image document is open.
    void setDocumentCount(int count);

private:
    QToolBar *m_system;
    QToolBar *m_image;
    QAction *m_imageBarAction = nullptr;
    QActionGroup *m_toolGroup;
    CommandRegistry &m_registry;
    ToolSelection &m_tools;
};
