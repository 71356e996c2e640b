#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <QTest>

TEST(FramePacer, DrawsOnlyWhileTheViewIsVisibleAndNeverAfterShutDown)
{
    int frames = 0;
    FramePacer pacer([&frames] { ++frames; });
    EXPECT_EQ(pacer.interval(), 10);
    QTest::qWait(40);
    EXPECT_EQ(frames, 0);

    pacer.setViewVisible(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames >= 3; }, 2000));

    pacer.setViewVisible(false);
    const int whenHidden = frames;
    QTest::qWait(50);
    EXPECT_EQ(frames, whenHidden);

    pacer.setViewVisible(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames > whenHidden; }, 2000));
    pacer.shutDown();
    const int atShutDown = frames;
    pacer.setViewVisible(true);
    QTest::qWait(50);
    EXPECT_EQ(frames, atShutDown);
    EXPECT_FALSE(pacer.isRunning());
}
