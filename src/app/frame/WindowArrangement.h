#pragma once

class QMdiArea;

// "Tile &Horizontal" and "Tile &Vertical": the area's open child windows as full-width
// rows one above the other, or full-height columns side by side, in the area's window
// order. (The area's own tiling makes a grid.) Minimised windows stay where they are.
namespace WindowArrangement {
void tileRows(QMdiArea &area);
void tileColumns(QMdiArea &area);
} // namespace WindowArrangement
