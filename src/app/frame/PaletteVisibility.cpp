#include "app/frame/PaletteVisibility.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

PaletteVisibility::PaletteVisibility(QWidget &mainWindow, std::function<void()> focusActiveChild,
                                     std::function<QWidget *()> activeWindow)
    : QObject(&mainWindow), m_main(mainWindow), m_focusActiveChild(std::move(focusActiveChild)),
      m_activeWindow(activeWindow ? std::move(activeWindow) : [] { return QApplication::activeWindow(); })
{
    // Queued: the active window is settled only after the focus change is delivered.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &PaletteVisibility::update, Qt::QueuedConnection);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &PaletteVisibility::update, Qt::QueuedConnection);
    mainWindow.installEventFilter(this);
}

bool PaletteVisibility::eventFilter(QObject *watched, QEvent *event)
{
    // Minimising may leave the main window active: the state change is checked as well.
    if (watched == &m_main && event->type() == QEvent::WindowStateChange)
        QMetaObject::invokeMethod(this, &PaletteVisibility::update, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void PaletteVisibility::addPalette(QWidget *window, QAction *viewCheck)
{
    m_palettes.append({window, viewCheck});
}

void PaletteVisibility::update()
{
    // Nothing to hide: and no reason to move the focus either.
    if (m_palettes.isEmpty())
        return;
    QWidget *active = m_activeWindow();
    bool ours = active == &m_main && !m_main.isMinimized();
    for (const Palette &palette : m_palettes)
        ours = ours || (active && active == palette.window && !m_main.isMinimized());
    if (!ours) {
        // Another program or one of our dialogs is in front.
        m_hidden = true;
        for (const Palette &palette : m_palettes)
            if (palette.window)
                palette.window->hide();
        return;
    }
    if (!m_hidden)
        return;
    for (const Palette &palette : m_palettes)
        if (palette.window)
            palette.window->setVisible(palette.viewCheck && palette.viewCheck->isChecked());
    if (m_focusActiveChild)
        m_focusActiveChild();
    m_hidden = false;
}
