#pragma once
#include <QCursor>
#include <QGuiApplication>

// Shows the busy (hourglass) pointer for the life of a command and restores the
// normal pointer on every way out of it.
class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};
