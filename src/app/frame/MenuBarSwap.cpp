/*
 * Keeps one QMenuBar in step with the MDI area. follow runs on every activation: it takes the
 * active child, or the area's current one when null, and counts only windows that are in the area
 * and not marked as non-documents. The bar is rebuilt only when switching between document and
 * main menus. activeDocumentChanged is emitted on such a switch or when a different document
 * becomes active.
 */
#include "app/frame/MenuBarSwap.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

MenuBarSwap::MenuBarSwap(QMenuBar &bar, QMdiArea &area, QList<QMenu *> mainMenus, QList<QMenu *> documentMenus)
    : QObject(&bar), m_bar(bar), m_area(area), m_mainMenus(std::move(mainMenus)), m_documentMenus(std::move(documentMenus))
{
    connect(&area, &QMdiArea::subWindowActivated, this, &MenuBarSwap::follow);
    follow(area.activeSubWindow());
}

QMdiSubWindow *MenuBarSwap::activeDocument() const
{
    return m_document;
}

void MenuBarSwap::addNonDocumentWindow(QMdiSubWindow *window)
{
    m_nonDocuments.append(window);
    follow(m_area.activeSubWindow());
}

void MenuBarSwap::follow(QMdiSubWindow *activated)
{
    // Null also comes when another program or a dialog takes the focus: the area still
    // knows the child that was active then.
    QMdiSubWindow *child = activated ? activated : m_area.currentSubWindow();
    // A window not in the area's list, or marked as a non-document, counts as no document.
    if (child && (m_nonDocuments.contains(child) || !m_area.subWindowList().contains(child)))
        child = nullptr;
    const bool document = child != nullptr;
    const bool swapped = document != m_documentShown;
    if (swapped) {
        show(document ? m_documentMenus : m_mainMenus);
        m_documentShown = document;
    }
    if (swapped || child != m_document) {
        m_document = child;
        Q_EMIT activeDocumentChanged(child);
    }
}

void MenuBarSwap::show(const QList<QMenu *> &menus)
{
    // The bar is emptied and refilled in list order; the menus themselves are only re-added.
    m_bar.clear();
    for (QMenu *menu : menus)
        m_bar.addMenu(menu);
}
