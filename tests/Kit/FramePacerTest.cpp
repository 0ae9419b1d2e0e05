#include "Kit/FramePacer.h"

#include <gtest/gtest.h>

TEST(FramePacerTest, WorkedExampleWithAndWithoutFixedDelta)
{
    // From an average of 0 the gain is 0.05: a work time of 1208 ms gives an average of 60.4.
    FramePacer free;
    EXPECT_EQ(free.ComputeExtraDelay(1208, 0), 62); // 1000 / floor(1000 / 60) = 62.5
    EXPECT_NEAR(free.GetAverage(), 60.4f, 1e-4f);

    FramePacer fixed;
    EXPECT_EQ(fixed.ComputeExtraDelay(1208, 16), 46);
}

TEST(FramePacerTest, GainFollowsTheDirectionOfTheChange)
{
    struct Step
    {
        const char* name;
        int work;
        float average; // after the step
    };
    const Step steps[] = {
        {"start with the slow gain", 400, 20.0f},        // 0 + 0.05 * 400
        {"clear rise above 15 ms", 30, 24.0f},           // 30 > 22: gain 0.4
        {"small fall barely moves", 20, 23.996f},        // 24 > 20 > 18: gain 0.001
        {"large fall uses the slow gain", 10, 23.2962f}, // 10 < 17.997: gain 0.05
    };
    FramePacer pacer;
    for (const Step& step : steps) {
        pacer.ComputeExtraDelay(step.work, 0);
        EXPECT_NEAR(pacer.GetAverage(), step.average, 1e-3f) << step.name;
    }
}

TEST(FramePacerTest, RiseBelowFifteenMillisecondsUsesTheSlowGain)
{
    FramePacer pacer;
    pacer.ComputeExtraDelay(200, 0); // average 10
    pacer.ComputeExtraDelay(20, 0);  // a rise, but the average is not above 15
    EXPECT_NEAR(pacer.GetAverage(), 10.5f, 1e-4f);
}

TEST(FramePacerTest, NoWorkGivesNoDelay)
{
    FramePacer pacer;
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(pacer.ComputeExtraDelay(0, 0), 0);
}

TEST(FramePacerTest, PeriodNotAboveTheFixedDeltaGivesNoDelay)
{
    FramePacer pacer;
    // Average 20 ms: the period is 20 ms, below a fixed delta of 33 ms.
    EXPECT_EQ(pacer.ComputeExtraDelay(400, 33), 0);
}

TEST(FramePacerTest, WorkLongerThanASecondDoesNotDivideByZero)
{
    FramePacer pacer;
    // An average of 1500 ms: no whole frame rate fits, the period is the work time.
    EXPECT_EQ(pacer.ComputeExtraDelay(30000, 0), 1500);
    FramePacer exactSecond;
    EXPECT_EQ(exactSecond.ComputeExtraDelay(20000, 0), 1000);
}
