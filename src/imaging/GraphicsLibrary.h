#pragma once
#include <cstdint>

// The 2D drawing and codec library of this program is Qt's QtGui (QImage, QPainter and
// the image readers and writers). It needs no start-up and no shutdown of its own: the
// Q(Gui)Application that main() creates is all it needs. These two calls exist so that
// the main window's load and unload handlers keep one place that brackets all 2D work,
// and so that a future library with real start-up state has an obvious home.
inline std::uint32_t StartGraphics()
{
    return 1; // a token that is never 0, so callers can tell "started" from "not started"
}

inline void StopGraphics(std::uint32_t /*token*/) {}
