/*
 * Drives Timer with fixed steps and checks in which update a callback runs and in which its action
 * leaves. A table covers delay, run time, repetition and time-dependent actions. The later tests
 * change the timer from inside a callback, by clearing it, adding to it or destroying it, and
 * check that the pass under way still completes.
 */
#include "Quarnel/Core/Timer/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Quarnel::kEndlessRunTime;
using Quarnel::Timer;

struct TimerCase
{
    const char* name;
    float delay;
    float step;
    float runTime;
    bool repeat;
    float interval;
    bool timeDependent; // a TimeDependentAction over timeSpan
    float timeSpan;
    int updates;
    std::vector<int> runsIn; // updates (from 1) in which the callback runs
    int goneIn;              // update in which the action leaves the timer; 0: stays
};

// The update that uses up a delay does not yet run the callback: 1.0 at 0.25 a step takes updates
// 1 to 4, the run comes in 5 and the action leaves in 6. One update passes between repeats even
// with a zero interval; an interval of 0.6 needs three more, which gives runs in 1, 6 and 11. With
// both a time span and a run time, the shorter one ends the action.
const TimerCase kTimerCases[] = {
    {"OneShotWithoutDelay", 0.0f, 0.1f, -1.0f, false, 0.0f, false, 0.0f, 4, {1}, 2},
    {"DelayOfFourSteps", 1.0f, 0.25f, -1.0f, false, 0.0f, false, 0.0f, 8, {5}, 6},
    {"DelayOvershot", 0.3f, 0.25f, -1.0f, false, 0.0f, false, 0.0f, 6, {3}, 4},
    {"RunTimeSpansSteps", 0.0f, 0.25f, 0.5f, false, 0.0f, false, 0.0f, 6, {1, 2, 3}, 4},
    {"EndlessRunTime", 0.0f, 0.25f, kEndlessRunTime, false, 0.0f, false, 0.0f, 6, {1, 2, 3, 4, 5, 6}, 0},
    // The countdown lands exactly on 0: re-armed, not stuck.
    {"RepeatIntervalLandingOnZero", 0.0f, 0.25f, -1.0f, true, 0.5f, false, 0.0f, 10, {1, 5, 9}, 0},
    {"RepeatIntervalOvershot", 0.0f, 0.25f, -1.0f, true, 0.6f, false, 0.0f, 11, {1, 6, 11}, 0},
    {"RepeatWithZeroInterval", 0.0f, 0.25f, -1.0f, true, 0.0f, false, 0.0f, 6, {1, 3, 5}, 0},
    {"RepeatAfterDelay", 0.5f, 0.25f, -1.0f, true, 0.25f, false, 0.0f, 8, {3, 6}, 0},
    {"TimeDependentSpan", 0.0f, 0.25f, kEndlessRunTime, false, 0.0f, true, 0.5f, 6, {1, 2, 3}, 4},
    {"TimeDependentLimitedByRunTime", 0.0f, 0.25f, 0.25f, false, 0.0f, true, 2.0f, 6, {1, 2}, 3},
};

// googletest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const TimerCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimerCaseTest : public ::testing::TestWithParam<TimerCase>
{
};

TEST_P(TimerCaseTest, CallbackRunsAndActionLeavesInTheRightUpdates)
{
    const TimerCase& c = GetParam();
    Timer timer;
    // The callbacks capture this by reference, so the loop below has to count with this variable
    // and not with one of its own.
    int update = 0;
    std::vector<int> runs;
    std::vector<float> elapsedSeen;
    if (c.timeDependent) {
        timer.Add(
            [&](float elapsed) {
                runs.push_back(update);
                elapsedSeen.push_back(elapsed);
            },
            c.timeSpan, c.delay, "case", c.repeat, c.interval, c.runTime);
    } else {
        timer.Add([&]() { runs.push_back(update); }, c.delay, "case", c.repeat, c.interval, c.runTime);
    }
    int goneIn = 0;
    for (update = 1; update <= c.updates; ++update) {
        timer.Update(c.step);
        // Keeps the first update after which the timer is empty; 0 means the action stayed to the
        // end.
        if (goneIn == 0 && timer.GetActionCount() == 0)
            goneIn = update;
    }
    EXPECT_EQ(runs, c.runsIn);
    EXPECT_EQ(goneIn, c.goneIn);
    // The callback receives the length of the current step, not the time added up so far.
    for (float elapsed : elapsedSeen)
        EXPECT_FLOAT_EQ(elapsed, c.step);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimerCaseTest, ::testing::ValuesIn(kTimerCases),
                         [](const ::testing::TestParamInfo<TimerCase>& info) { return info.param.name; });

// Clear empties the timer at once, but the pass already under way still reaches the third action.
// The second Update then finds nothing, so the order stays at three entries.
TEST(TimerTest, CallbackThatClearsItsTimerLetsThePassFinish)
{
    Timer timer;
    std::vector<std::string> order;
    timer.Add([&]() { order.push_back("first"); }, 0.0f);
    timer.Add(
        [&]() {
            order.push_back("clears");
            timer.Clear();
        },
        0.0f);
    timer.Add([&]() { order.push_back("third"); }, 0.0f);
    timer.Update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "clears", "third"}));
    EXPECT_EQ(timer.GetActionCount(), 0u);
    timer.Update(0.1f);
    EXPECT_EQ(order.size(), 3u);
}

// If the new action joined the running pass, "inner" would already show after the first Update.
// The outer action is a one-shot, so it does not run again in the second.
TEST(TimerTest, ActionsAddedDuringAPassWaitForTheNext)
{
    Timer timer;
    std::vector<std::string> order;
    timer.Add(
        [&]() {
            order.push_back("outer");
            timer.Add([&]() { order.push_back("inner"); }, 0.0f);
        },
        0.0f);
    timer.Update(0.1f);
    EXPECT_EQ(order, std::vector<std::string>{"outer"});
    timer.Update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner"}));
}

TEST(TimerTest, ClearRunsNothingAndKeptActionsOutliveTheTimer)
{
    int runs = 0;
    Timer::ActionPtr kept;
    {
        Timer timer;
        kept = timer.Add([&]() { ++runs; }, 0.0f, "kept", false, 0.0f, kEndlessRunTime);
        timer.Add([&]() { ++runs; }, 0.0f);
        timer.Clear();
        EXPECT_EQ(timer.GetActionCount(), 0u);
        // Clear also takes the finish callback off an action that someone else still holds.
        EXPECT_FALSE(kept->HasFinishCallback());
        // This action is still in the timer when the block ends, so it outlives the timer without
        // having been cleared.
        kept = timer.Add([&]() { ++runs; }, 0.0f);
    }
    EXPECT_EQ(runs, 0);
    // Its timer is gone: updating the action must not reach it.
    kept->Update(0.1f);
    // The first update runs the callback; the second is the one in which a one-shot finishes and
    // would leave its timer.
    kept->Update(0.1f);
    EXPECT_EQ(runs, 1);
}

TEST(TimerTest, OwnerDestroyedByACallbackMidPass)
{
    auto timer = std::make_unique<Timer>();
    int later = 0;
    timer->Add([&]() { timer.reset(); }, 0.0f);
    timer->Add([&]() { ++later; }, 0.0f);
    // The callback resets the unique_ptr while Update is running, so the call goes through a raw
    // pointer. The second action must still run although its timer is already destroyed.
    Timer* raw = timer.get();
    raw->Update(0.1f);
    EXPECT_EQ(timer, nullptr);
    EXPECT_EQ(later, 1);
}

TEST(TimerTest, PausedFlagIsTheOwnersAndRunTimeMinusOneBecomesZero)
{
    Timer timer;
    timer.SetPaused(true);
    EXPECT_TRUE(timer.IsPaused());
    // The run time is left at its default of -1, which reads back as 0, and the interval starts at
    // its full length.
    auto action = timer.Add([]() {}, 2.0f, "label", true, 3.0f);
    EXPECT_FLOAT_EQ(action->GetRunTime(), 0.0f);
    EXPECT_FLOAT_EQ(action->GetIntervalLeft(), 3.0f);
    EXPECT_EQ(action->GetLabel(), "label");
    timer.Update(0.5f); // the timer itself ignores the flag
    EXPECT_FLOAT_EQ(action->GetDelay(), 1.5f);
}

} // namespace
