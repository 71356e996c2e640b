/*
 * Works out the resize dialog's limits and proportional sides from the side the background had
 * when the dialog opened, then scales the merged background to the chosen size.
 */
#include "editor/BackgroundResize.h"

#include "editor/ImageDocument.h"
#include "imaging/RoundHalfEven.h"

#include <algorithm>

int resizePixelMaximum(int side0)
{
    return std::max(5000, side0);
}

int resizePercentMaximum(int side0)
{
    // The std::max(1, …) guards against division by zero. For example, side0 2000 gives 250, while
    // side0 6000 gives 83, which is raised to 100.
    return std::max(100, 500000 / std::max(1, side0));
}

int resizePercentSide(int side0, int percent)
{
    return roundHalfEven(double(side0) * double(percent) / 100.0);
}

int resizeProportionalSide(int value, int side0, int otherSide0, int maximum)
{
    // The divisor is at least 1, so a zero side0 cannot divide by zero.
    return std::min(roundHalfEven(double(value) * double(otherSide0) / double(std::max(1, side0))), maximum);
}

void resizeBackground(ImageDocument &document, QSize size)
{
    // An empty size returns before anything changes, so no history step is recorded.
    if (size.isEmpty())
        return;
    document.setBackground(document.PicMerge().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    document.Backup();
}
