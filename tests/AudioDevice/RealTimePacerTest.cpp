#include "AudioDevice/RealTimePacer.h"

#include <gtest/gtest.h>

using audiere::RealTimePacer;

namespace {
constexpr int kRate = 1000; // 100 frames = 0.1 s
constexpr double kSlack = 0.25;
} // namespace

TEST(RealTimePacer, AnOutputPlayingInRealTimeNeverWaits)
{
    RealTimePacer pacer(kRate, kSlack);
    // A device that takes two buffers at once at the start, then one per buffer time.
    EXPECT_EQ(pacer.Delay(100, 0.0), 0.0);
    EXPECT_EQ(pacer.Delay(100, 0.0), 0.0);
    for (int i = 1; i < 50; ++i)
        EXPECT_EQ(pacer.Delay(100, 0.1 * i), 0.0) << i;
}

TEST(RealTimePacer, BackToBackCallbacksWaitForTheClock)
{
    RealTimePacer pacer(kRate, kSlack);
    double now = 0.0;
    double waited = 0.0;
    for (int i = 0; i < 100; ++i) {
        double delay = pacer.Delay(100, now);
        EXPECT_GE(delay, 0.0);
        now += delay;
        waited += delay;
    }
    // 10 s of audio took 10 s less its first buffer and the slack, however fast the
    // callbacks came.
    EXPECT_NEAR(now, 10.0 - 0.1 - kSlack, 1e-9);
    EXPECT_NEAR(waited, now, 1e-9);
}

TEST(RealTimePacer, AStallIsNotMadeUpInABurst)
{
    RealTimePacer pacer(kRate, kSlack);
    for (int i = 0; i < 10; ++i)
        pacer.Delay(100, 0.1 * i);
    // Two seconds without a callback (a paused device), then callbacks back to back:
    // they are paced from the moment they resume.
    double now = 3.0;
    EXPECT_EQ(pacer.Delay(100, now), 0.0);
    EXPECT_EQ(pacer.Delay(100, now), 0.0);
    EXPECT_EQ(pacer.Delay(100, now), 0.0);
    EXPECT_NEAR(pacer.Delay(100, now), 0.3 - kSlack, 1e-9);
}
