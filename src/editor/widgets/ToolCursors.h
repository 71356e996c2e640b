#pragma once
#include <QCursor>
#include <QString>

// Our own canvas cursors, drawn in code: "Pen", "Eraser", "Fill", "ColorPick", "Zoom".
// The hot spot is where the tool acts (the pen's tip, the dropper's tip, the lens's
// centre). Any other name gives the crosshair.
QCursor toolCursor(const QString &name);
