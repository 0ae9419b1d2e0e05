/*
 * Drives a frame timer with made-up times, so no test waits or reads a clock. SetFrameRate turns a
 * rate into a fixed step in milliseconds, and IsFrameDue and ShouldSleep weigh an elapsed time
 * against it. BeginFrame takes the elapsed time and the clock, moves delta, time and frame start
 * on, and returns true when it publishes a new FPS count. Reset gives the clock value from which
 * that count starts.
 */
#include "Kit/FrameTimer.h"

#include <gtest/gtest.h>

TEST(FrameTimerTest, FrameRateGivesTruncatedFixedDelta)
{
    struct Case
    {
        int fps;
        DWORD delta;
    };
    // 1000 / fps is cut to whole milliseconds: 60 gives 16, and 3000 gives 0, the same as no
    // limit.
    const Case cases[] = {{0, 0}, {-1, 0}, {60, 16}, {30, 33}, {100, 10}, {1000, 1}, {3000, 0}};
    for (const Case& c : cases) {
        FrameTimer timer;
        timer.SetFrameRate(c.fps);
        EXPECT_EQ(timer.GetFixedDelta(), c.delta) << "fps " << c.fps;
    }
}

TEST(FrameTimerTest, DueAndSleepFollowTheFixedDeltaAndExtraDelay)
{
    FrameTimer timer;
    EXPECT_TRUE(timer.IsFrameDue(1)); // unlimited: any dt of 1 ms makes a frame
    EXPECT_FALSE(timer.ShouldSleep(1));

    timer.SetFrameRate(50); // 20 ms
    EXPECT_FALSE(timer.IsFrameDue(19));
    EXPECT_TRUE(timer.IsFrameDue(20));
    EXPECT_TRUE(timer.ShouldSleep(16));
    EXPECT_FALSE(timer.ShouldSleep(17)); // 17 + 3 is not below 20

    timer.SetExtraDelay(5);
    EXPECT_FALSE(timer.IsFrameDue(24));
    EXPECT_TRUE(timer.IsFrameDue(25));
    EXPECT_FALSE(timer.ShouldSleep(17)); // the extra delay does not count for sleeping
}

TEST(FrameTimerTest, LongPausesAreClamped)
{
    struct Case
    {
        const char* name;
        int fps;
        DWORD dt;
        float delta;
    };
    // Only above 200 ms is the pause replaced, by the fixed step if there is one (25 fps: 40 ms)
    // and by 10 ms otherwise.
    const Case cases[] = {
        {"short frame", 0, 16, 0.016f},
        {"exactly 200 ms is kept", 0, 200, 0.2f},
        {"long pause without fixed delta", 0, 5000, 0.01f},
        {"long pause with fixed delta", 25, 201, 0.04f},
    };
    for (const Case& c : cases) {
        FrameTimer timer;
        timer.SetFrameRate(c.fps);
        timer.Reset(1000);
        timer.BeginFrame(c.dt, 1000 + c.dt);
        EXPECT_FLOAT_EQ(timer.GetDelta(), c.delta) << c.name;
        EXPECT_FLOAT_EQ(timer.GetTime(), c.delta) << c.name;
        EXPECT_EQ(timer.GetFrameStart(), 1000 + c.dt) << c.name;
    }
}

TEST(FrameTimerTest, FramesPerSecondTakesTheCountOnceASecondHasPassed)
{
    FrameTimer timer;
    timer.Reset(0);
    DWORD now = 0;
    int refreshes = 0;
    // A hundred steps of 10 ms bring the clock to exactly 1000, which is not yet past the second.
    for (int i = 0; i < 100; i++) {
        now += 10;
        refreshes += timer.BeginFrame(10, now) ? 1 : 0;
    }
    // Frames up to 1000 ms are counted; the one past it publishes the count and restarts.
    EXPECT_EQ(timer.GetFPS(), 0);
    now += 10;
    EXPECT_TRUE(timer.BeginFrame(10, now));
    EXPECT_EQ(timer.GetFPS(), 100);
    EXPECT_EQ(refreshes, 0);
    EXPECT_NEAR(timer.GetTime(), 1.01f, 1e-4f);
}

TEST(FrameTimerTest, ClockWrapKeepsCounting)
{
    FrameTimer timer;
    const DWORD start = 0xFFFFFF00u;
    timer.Reset(start);
    // 0xFFFFFF00 + 0x200 wraps to 0x100, yet the unsigned difference is still 512. Another 600 ms
    // makes 1112, so the one frame counted is published.
    const DWORD now = start + 0x200; // the 32-bit clock wrapped past zero: 512 ms later
    EXPECT_FALSE(timer.BeginFrame(16, now));
    EXPECT_EQ(timer.GetFrameStart(), now);
    EXPECT_TRUE(timer.BeginFrame(16, now + 600));
    EXPECT_EQ(timer.GetFPS(), 1);
}
