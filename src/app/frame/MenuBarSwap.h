#pragma once
#include <QList>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>

class QMdiArea;
class QMenu;
class QMenuBar;

// One menu bar, two sets of menus: the document's while an image window is the active
// child, the main ones otherwise (no child, or the 3D view's window). Follows the MDI
// area's activation; when the whole program loses the focus the last active child still
// counts, so opening a dialog does not change the menus under it.
class MenuBarSwap : public QObject {
    Q_OBJECT
public:
    MenuBarSwap(QMenuBar &bar, QMdiArea &area, QList<QMenu *> mainMenus, QList<QMenu *> documentMenus);

    // Windows that never count as image documents (the 3D view's).
    void addNonDocumentWindow(QMdiSubWindow *window);

    // The image window whose menus are shown, or null.
    QMdiSubWindow *activeDocument() const;
    bool showsDocumentMenus() const { return m_document != nullptr; }

Q_SIGNALS:
    // After the menus changed or another image window became active; null when none is.
    // Listeners refresh the document's menu states (View checks, zoom text) here.
    void activeDocumentChanged(QMdiSubWindow *document);

private:
    void follow(QMdiSubWindow *activated);
    void show(const QList<QMenu *> &menus);

    QMenuBar &m_bar;
    QMdiArea &m_area;
    QList<QMenu *> m_mainMenus;
    QList<QMenu *> m_documentMenus;
    QList<QPointer<QMdiSubWindow>> m_nonDocuments;
    QPointer<QMdiSubWindow> m_document;
    bool m_documentShown = true; // so that the first follow() fills the bar
};
