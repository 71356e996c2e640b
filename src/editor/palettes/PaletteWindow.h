#pragma once
#include <QWidget>

// A floating palette: a tool window of its owner (it stays above the owner, not above
// every program) that shows without taking the activation from it. Its close box only
// hides it and reports closeBoxPressed, so the owner can uncheck its View item; the
// palette itself lives as long as its owner.
class PaletteWindow : public QWidget {
    Q_OBJECT
public:
    explicit PaletteWindow(QWidget *owner);

Q_SIGNALS:
    void closeBoxPressed();

protected:
    void closeEvent(QCloseEvent *event) override;
};

// The palettes' small lettering: captions bold, value and colour lines plain.
QFont paletteFont(const QFont &base, bool bold);
