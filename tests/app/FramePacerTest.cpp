#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <QTest>

TEST(FramePacer, DrawsOnlyWhileTheViewIsVisibleAndNeverAfterShutDown)
{
    int frames = 0;
    FramePacer pacer([&frames] {
        ++frames;
        return true;
    });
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

TEST(FramePacer, SleepsWhenTheViewIsAtRestAndWakesWhenItChanges)
{
    int frames = 0;
    bool more = true;
    FramePacer pacer([&] {
        ++frames;
        return more;
    });
    pacer.wake(); // hidden: nothing
    QTest::qWait(30);
    EXPECT_EQ(frames, 0);

    pacer.setViewVisible(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames >= 2; }, 2000));
    more = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pacer.isRunning(); }, 2000));
    const int atRest = frames;
    QTest::qWait(50);
    EXPECT_EQ(frames, atRest);

    more = true;
    pacer.wake();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames > atRest + 1; }, 2000));
    pacer.setViewVisible(false);
    pacer.wake(); // hidden again: stays stopped
    EXPECT_FALSE(pacer.isRunning());
}
