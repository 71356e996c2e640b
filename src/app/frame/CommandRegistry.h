#pragma once
#include <QObject>
#include <QSet>
#include <functional>

class QAction;

// Knows which menu and toolbar items run real code. Every item is tracked; one without a
// handler (a command whose part of the program does not exist yet) is held disabled
// whatever an enabling rule later asks, so the user never clicks on nothing. Handlers
// are connected through here, which is what lets an item be enabled.
class CommandRegistry : public QObject {
    Q_OBJECT
public:
    explicit CommandRegistry(QObject *parent = nullptr);

    // Keeps action disabled while it has no handler.
    void track(QAction *action);
    // Connects handler to action's triggered signal and enables it (unless enabled says
    // otherwise); from now on the enabling rules decide.
    void handle(QAction *action, std::function<void()> handler, bool enabled = true);
    // For an item whose handler is connected elsewhere (a menu built by its own class).
    void handledElsewhere(QAction *action);
    // alias runs target and is available exactly when target is: a toolbar button or a
    // second menu item for the same command.
    void forward(QAction *alias, QAction *target);

    bool isHandled(const QAction *action) const;

private:
    void holdDisabled(QAction *action);

    QSet<const QAction *> m_handled;
    QSet<const QAction *> m_tracked;
    QHash<const QAction *, const QAction *> m_aliases;
};
