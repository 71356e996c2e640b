// The progress window of long blocking work: nothing for short work, a window with the
// steps once the work has gone on, and nothing left behind when the work ends.
#include "app/ProgressWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QWidget>

TEST(ProgressWindowTest, ShortWorkShowsNothing)
{
    QWidget parent;
    ProgressWindow progress(&parent, QStringLiteral("Saving"));
    for (int i = 0; i <= 10; ++i)
        progress.advance(i, 10);
    EXPECT_EQ(progress.window(), nullptr);
    EXPECT_TRUE(parent.findChildren<QProgressDialog *>().isEmpty());
}

TEST(ProgressWindowTest, LongWorkShowsItsStepsInAModalWindowThatGoesWithTheWork)
{
    QWidget parent;
    parent.show();
    {
        // Shown at once: as if the work had already taken longer than the delay.
        ProgressWindow progress(&parent, QStringLiteral("Saving the picture"), 0);
        progress.advance(3, 20);
        QProgressDialog *window = progress.window();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(window->labelText(), QStringLiteral("Saving the picture"));
        EXPECT_EQ(window->maximum(), 20);
        EXPECT_EQ(window->value(), 3);
        progress.advance(20, 20);
        // Reaching the end does not close it: the file is still being written.
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->value(), 20);
    }
    EXPECT_TRUE(parent.findChildren<QProgressDialog *>().isEmpty());
}
