#pragma once
#include "editor/palettes/PaletteWindow.h"

class ColourBox;
class ColourChart;
class Prompts;
class QLabel;

// "Color Box": the foreground, background and current colours of the ColourBox model,
// each as a bar with its caption and the "R: G: B:" line under it, and the colour chart
// to pick them from. Bar, caption and line follow the model, whoever sets it (the chart,
// the colour dialog, the colour-pick tool). Clicking the Foreground or Background bar
// or caption opens the colour dialog; cancelling it changes nothing.
class frmColorBox : public PaletteWindow {
    Q_OBJECT
public:
    frmColorBox(ColourBox &colours, Prompts &prompts, QWidget *owner);

    QWidget &bar(int index) const;
    QLabel &caption(int index) const;
    QLabel &line(int index) const;
    ColourChart &chart() const { return *m_chart; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showColour(int index, const QColor &colour);
    void chooseColour(int index);

    ColourBox &m_colours;
    Prompts &m_prompts;
    QWidget *m_bars[3] = {};
    QLabel *m_captions[3] = {};
    QLabel *m_lines[3] = {};
    ColourChart *m_chart = nullptr;
};
