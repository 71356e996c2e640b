#pragma once
#include <QCursor>

#include <cstdint>
#include <optional>

// The program's mouse pointer numbers, as stored with a control's properties:
// 0 default (the parent's pointer), 1 arrow, 2 cross, 3 I-beam, 4 icon, 5 size all,
// 6 size NE-SW, 7 size N-S, 8 size NW-SE, 9 size W-E, 10 up arrow, 11 hourglass,
// 12 no drop, 13 arrow and hourglass, 14 arrow and question mark, 15 size all,
// 99 custom. The cursor for a number, or none for 0, 99 and unknown numbers, which
// leave the parent's pointer showing.
std::optional<Qt::CursorShape> cursorForMousePointer(std::int16_t pointer);
