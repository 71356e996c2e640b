#pragma once
#include <QRect>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;

// Geometry rules for opening a sub-window of the MDI area so that all of it can be seen.
// Sizes and positions are logical pixels; areas are the MDI area's viewport.
namespace SubWindowPlacement {

// Where a sub-window goes in an area of size area: size is the size it should have
// (made no larger than the area), and from is where it was; it moves just as far as it
// must to lie wholly inside.
QRect inside(const QPoint &from, const QSize &size, const QSize &area);

// The frame of a main window grown by shortfall (what its area lacks, per side), kept
// on the screen's available geometry: it grows to the right and downwards and moves
// back left and up where the screen ends. Never smaller than frame.
QRect grown(const QRect &frame, const QSize &shortfall, const QRect &available);

// Shows sub inside area at the size wanted (or as large as the area allows). When the
// area is too small for wanted and the main window neither fills its screen nor is full
// screen, the main window first grows (within its screen) to make the room.
void showInside(QMdiSubWindow &sub, QMdiArea &area, QMainWindow &mainWindow, const QSize &wanted);

// Moves (and if need be shrinks) a visible, normal sub to lie wholly inside area again,
// after the area has become smaller.
void keepInside(QMdiSubWindow &sub, const QMdiArea &area);

} // namespace SubWindowPlacement
