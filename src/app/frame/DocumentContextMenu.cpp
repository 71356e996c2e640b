#include "app/frame/DocumentContextMenu.h"

#include "app/frame/CommandRegistry.h"
#include "app/frame/DocumentMenus.h"
#include "app/frame/MenuBuilding.h"

using MenuBuilding::addItem;

DocumentContextMenu::DocumentContextMenu(CommandRegistry &registry, const DocumentMenus &menus, QWidget *parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("mnuContext"));
    cut = addItem(this, QStringLiteral("&Cut"), "mnuContextCut");
    copy = addItem(this, QStringLiteral("C&opy"), "mnuContextCopy");
    paste = addItem(this, QStringLiteral("&Paste"), "mnuContextPaste");
    addSeparator();
    bringToBack = addItem(this, QStringLiteral("Bring to back"), "mnuContextBringToBack");
    stepBack = addItem(this, QStringLiteral("Step back"), "mnuContextStepBack");
    stepFront = addItem(this, QStringLiteral("Step front"), "mnuContextStepFront");
    bringToFront = addItem(this, QStringLiteral("Bring to front"), "mnuContextBringToFront");
    addSeparator();
    mergeWithBackground = addItem(this, QStringLiteral("&Merge with background"), "mnuContextMerge");
    selectNone = addItem(this, QStringLiteral("Select none"), "mnuContextSelectNone");

    registry.forward(cut, menus.cut);
    registry.forward(copy, menus.copy);
    registry.forward(paste, menus.paste);
    registry.forward(mergeWithBackground, menus.mergeWithBackground);
    registry.forward(selectNone, menus.selectNone);
    for (QAction *order : {bringToBack, stepBack, stepFront, bringToFront})
        registry.track(order);
}

void DocumentContextMenu::setOrderState(bool toBack, bool back, bool front, bool toFront)
{
    bringToBack->setEnabled(toBack);
    stepBack->setEnabled(back);
    stepFront->setEnabled(front);
    bringToFront->setEnabled(toFront);
}

void DocumentContextMenu::showAt(QPoint globalPos)
{
    popup(globalPos);
}
