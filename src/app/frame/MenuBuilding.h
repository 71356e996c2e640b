/*
 * Two inline helpers that append a named action to a menu: addItem sets the object name, optional
 * shortcut and status tip, and addCheck does the same, then makes the action checkable.
 */
#pragma once
#include <QKeySequence>
#include <QMenu>
#include <QString>

namespace MenuBuilding {

// Adds an item with its object name, shortcut and status tip.
inline QAction *addItem(QMenu *menu, const QString &caption, const char *name, const QKeySequence &key = {},
                        const QString &tip = {})
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    // An empty sequence, the default, leaves the action with no shortcut.
    if (!key.isEmpty())
        action->setShortcut(key);
    action->setStatusTip(tip);
    return action;
}

inline QAction *addCheck(QMenu *menu, const QString &caption, const char *name, const QKeySequence &key = {},
                         const QString &tip = {})
{
    QAction *action = addItem(menu, caption, name, key, tip);
    // The new action starts unchecked.
    action->setCheckable(true);
    return action;
}

} // namespace MenuBuilding
