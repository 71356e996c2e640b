#pragma once
#include <QKeySequence>
#include <QList>

class QAction;

// Adds the desktop's usual keys for a command to its item, each only where no item of
// the program already uses that key for something of its own (Ctrl+S shows the tool
// settings here, so Save does not get it). own: every item whose keys come first.
struct StandardKeyFor {
    QAction *action;
    QKeySequence::StandardKey key;
};
void addStandardKeys(const QList<StandardKeyFor> &commands, const QList<QAction *> &own);
