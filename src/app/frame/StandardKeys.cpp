#include "app/frame/StandardKeys.h"

#include <QAction>
#include <QSet>

void addStandardKeys(const QList<StandardKeyFor> &commands, const QList<QAction *> &own)
{
    QSet<QKeySequence> taken;
    for (const QAction *action : own)
        for (const QKeySequence &key : action->shortcuts())
            taken.insert(key);
    for (const StandardKeyFor &command : commands) {
        QList<QKeySequence> keys = command.action->shortcuts();
        for (const QKeySequence &key : QKeySequence::keyBindings(command.key)) {
            if (taken.contains(key))
                continue;
            keys.append(key);
            taken.insert(key);
        }
        command.action->setShortcuts(keys);
    }
}
