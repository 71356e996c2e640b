#include "app/frame/CommandRegistry.h"

#include <QAction>

CommandRegistry::CommandRegistry(QObject *parent) : QObject(parent) {}

void CommandRegistry::track(QAction *action)
{
    if (m_tracked.contains(action))
        return;
    m_tracked.insert(action);
    connect(action, &QObject::destroyed, this, [this, action] {
        m_tracked.remove(action);
        m_handled.remove(action);
        m_aliases.remove(action);
    });
    connect(action, &QAction::changed, this, [this, action] { holdDisabled(action); });
    holdDisabled(action);
}

void CommandRegistry::holdDisabled(QAction *action)
{
    if (action->isEnabled() && !isHandled(action))
        action->setEnabled(false);
}

void CommandRegistry::handle(QAction *action, std::function<void()> handler, bool enabled)
{
    m_handled.insert(action);
    track(action);
    connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    action->setEnabled(enabled);
}

void CommandRegistry::handledElsewhere(QAction *action)
{
    m_handled.insert(action);
    track(action);
}

void CommandRegistry::forward(QAction *alias, QAction *target)
{
    track(alias);
    m_aliases.insert(alias, target);
    connect(alias, &QAction::triggered, target, [target] {
        if (target->isEnabled())
            target->trigger();
    });
    auto follow = [alias, target] { alias->setEnabled(target->isEnabled()); };
    connect(target, &QAction::changed, alias, follow);
    follow();
}

bool CommandRegistry::isHandled(const QAction *action) const
{
    if (const QAction *target = m_aliases.value(action))
        return isHandled(target);
    return m_handled.contains(action);
}
