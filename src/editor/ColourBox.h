#pragma once
#include <QColor>
#include <QObject>
#include <QString>

// The colour box's three colours, shared by every image window: foreground
// (`TheColor(0)`, black at start), background (`TheColor(1)`, white) and current
// (`PicSelColor`, white). The colour box window shows each as a bar with a caption and a
// text line, all three following colourChanged; the tools read and set them here.
class ColourBox : public QObject {
    Q_OBJECT
public:
    enum Index { Foreground = 0, Background = 1, Current = 2 };

    explicit ColourBox(QObject *parent = nullptr);

    QColor colour(int index) const;
    // Opaque; an index outside 0..2 is ignored. Emits colourChanged when it changes.
    void setColour(int index, const QColor &colour);

    // The text line under a bar: "R: 255 G: 128 B: 0".
    static QString lineText(const QColor &colour);

Q_SIGNALS:
    void colourChanged(int index, const QColor &colour);

private:
    QColor m_colours[3];
};
