#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QWidget;

// Keeps the floating palettes out of the way of other programs and of dialogs: while the
// active window is neither the main window nor a palette, the palettes are hidden; when
// the focus comes back they reappear, each only when its View item is checked, and the
// keyboard focus goes back to the active child window. A minimised main window hides
// them too. Runs on every change of the focused window or of the main window's state
// (the desktop reports those), not on a timer.
class PaletteVisibility : public QObject {
    Q_OBJECT
public:
    struct Palette {
        QPointer<QWidget> window;
        QPointer<QAction> viewCheck;
    };
    // activeWindow: the window the desktop has made active (a seam for tests; by default
    // the application's). focusActiveChild: gives the focus back to the document.
    PaletteVisibility(QWidget &mainWindow, std::function<void()> focusActiveChild,
                      std::function<QWidget *()> activeWindow = {});

    void addPalette(QWidget *window, QAction *viewCheck);
    bool palettesHidden() const { return m_hidden; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    // One check: hide, restore or leave the palettes.
    void update();

private:
    QWidget &m_main;
    std::function<void()> m_focusActiveChild;
    std::function<QWidget *()> m_activeWindow;
    QList<Palette> m_palettes;
    bool m_hidden = false;
};
