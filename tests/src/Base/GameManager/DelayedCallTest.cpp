// The delayed script calls "Timer", "TimerDoString" and "GTimerDoString" and the global
// timer's controls, as scripts use them. A call steps in the first update after the one in
// which its delay ran out (at once for a delay of 0) and leaves its timer in the update
// after that.
#include "GameManagerFixture.h"

#include "Quarnel/Core/Timer/TimerHandle.h"

#include <luabind/luabind.hpp>

namespace {

// Each test schedules calls from Lua, drives a timer by hand with Update and reads the effect back
// from the Lua global Count. SetUp defines Count and Tick and publishes the fixture's timer as
// TestTimer, so a script text can name all three. The script host outlives a single test, which is
// why TearDown sets these globals to nil. The tests of dropped calls and of pausing turn to the
// game manager's global timer instead.
class DelayedCallTest : public GameManagerTest
{
protected:
    void SetUp() override
    {
        // The base goes first because it installs the script modules, which has no effect once
        // Host() has brought the script host into being.
        GameManagerTest::SetUp();
        ASSERT_TRUE(Host().DoString("Count = 0 function Tick() Count = Count + 1 end"));
        Host().SetGlobal("TestTimer", &m_timer);
    }

    void TearDown() override
    {
        // The fixture's members are destroyed after TearDown, so the names go while m_timer still
        // exists and no script global is left referring to a dead timer.
        Host().DoString("Count = nil Tick = nil TestTimer = nil Dead = nil");
        GameManagerTest::TearDown();
    }

    ScriptHost& Host() { return ScriptHost::Instance(); }

    double Count()
    {
        luabind::object value = luabind::globals(Host().GetLuaState())["Count"];
        return luabind::object_cast<double>(value);
    }

    Quarnel::Timer m_timer;
};

TEST_F(DelayedCallTest, TheGlobalTimerIsTheDelayedCallFunction)
{
    // A luabind class under this name would give 'userdata' here, so the check tells the function
    // from the class.
    ASSERT_TRUE(Host().DoString("IsFunction = type(Timer) == 'function'"));
    luabind::object isFunction = luabind::globals(Host().GetLuaState())["IsFunction"];
    EXPECT_TRUE(luabind::object_cast<bool>(isFunction));
    // Timers handed to scripts keep the class's methods.
    ASSERT_TRUE(Host().DoString("Timer('Tick', 1, TestTimer) TestTimer:Clear()"));
    // No update has come and the delay of 1 is still open, so a count of 0 can only be the work of
    // Clear.
    EXPECT_EQ(m_timer.GetActionCount(), 0u);
}

TEST_F(DelayedCallTest, ACallRunsOnceOnTheFirstUpdateAfterItsDelay)
{
    struct
    {
        const char* name;
        const char* schedule;
        // Needs as many entries as counts, which is indexed by update without a bounds check. With
        // delay 1, the updates 0.5 and 0.6 add up to 1.1 and the delay runs out; the third update
        // makes the call and the fourth shows that it is not repeated.
        std::vector<float> updates;
        std::vector<double> counts; // after each update
    } const cases[] = {
        {"delay 0 waits for the next update", "Timer('Tick', 0, TestTimer)", {0.1f, 0.1f}, {1, 1}},
        {"updates of 0 seconds", "Timer('Tick', 0, TestTimer)", {0.0f, 0.0f, 0.1f, 0.1f}, {1, 1, 1, 1}},
        {"delay 1", "Timer('Tick', 1, TestTimer)", {0.5f, 0.6f, 0.1f, 1.0f}, {0, 0, 1, 1}},
        {"a chunk", "TimerDoString('Count = Count + 10', 0.25, TestTimer)", {0.2f, 0.1f, 0.1f, 0.1f}, {0, 0, 10, 10}},
        {"the text outlives the caller",
         "do local name = 'Ti' .. 'ck' Timer(name, 0, TestTimer) end collectgarbage('collect')",
         {0.1f, 0.1f},
         {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Count starts again for each row, but m_timer is shared by all of them, so a call left
        // over from one row would disturb the next.
        ASSERT_TRUE(Host().DoString(std::string("Count = 0 ") + c.schedule));
        EXPECT_EQ(Count(), 0); // never at once
        for (size_t i = 0; i < c.updates.size(); ++i) {
            m_timer.Update(c.updates[i]);
            EXPECT_EQ(Count(), c.counts[i]) << "after update " << i;
        }
        EXPECT_EQ(m_timer.GetActionCount(), 0u);
    }
}

TEST_F(DelayedCallTest, AFailingCallIsReportedAndTheOthersStillRun)
{
    // The two failing calls are scheduled ahead of Tick, so Tick runs only if the timer carries on
    // after both an unknown function and an error raised inside a chunk.
    ASSERT_TRUE(Host().DoString("Timer('NoSuchFunction', 0, TestTimer) TimerDoString('error(\"boom in a chunk\")', 0, "
                                "TestTimer) Timer('Tick', 0, TestTimer)"));
    m_timer.Update(0.1f);
    m_timer.Update(0.1f);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(m_timer.GetActionCount(), 0u);
    std::string log = LogText();
    EXPECT_NE(log.find("boom in a chunk"), std::string::npos);
    size_t reports = 0;
    // Searching on from at + 1 steps past the match just counted. Two reports for two failures
    // also show that the second update did not try them again.
    for (size_t at = log.find("Lua error"); at != std::string::npos; at = log.find("Lua error", at + 1))
        ++reports;
    EXPECT_EQ(reports, 2u);
}

TEST_F(DelayedCallTest, WithoutATimerAndAScreenTheCallIsDropped)
{
    // The chunk itself succeeds: a nil timer costs the call and a log row, while a destroyed
    // timer, tested below, is a script error.
    ASSERT_TRUE(Host().DoString("Timer('Tick', 0, nil) TimerDoString('Count = 5', 0, nil)"));
    EXPECT_NE(LogText().find("Timer: no current screen for the call of Tick"), std::string::npos);
    EXPECT_NE(LogText().find("TimerDoString: no current screen"), std::string::npos);
    // The row shows the script's text, never as markup.
    ASSERT_TRUE(Host().DoString("Timer('<b>Tick', 0, nil)"));
    EXPECT_NE(LogText().find("for the call of &lt;b&gt;Tick"), std::string::npos);
    EXPECT_EQ(LogText().find("<b>Tick"), std::string::npos);
    // With a delay of 0 the calls would run in this update if they had landed on the global timer
    // instead of being dropped.
    CGameManager::Instance()->GetGlobalTimer().Update(0.1f);
    EXPECT_EQ(Count(), 0);
}

TEST_F(DelayedCallTest, ATimerThatIsGoneIsAScriptError)
{
    auto gone = std::make_unique<Quarnel::Timer>();
    Host().SetGlobal("Dead", gone.get());
    // Lua keeps its value Dead after the C++ object is destroyed, so the functions have to notice
    // that the timer behind it is gone.
    gone.reset();
    EXPECT_FALSE(Host().DoString("Timer('Tick', 0, Dead)"));
    EXPECT_FALSE(Host().DoString("TimerDoString('Count = 1', 0, Dead)"));
    EXPECT_NE(LogText().find("no longer exists"), std::string::npos);
}

// The game application updates the global timer each frame unless it is paused.
TEST_F(DelayedCallTest, TheGlobalTimerPausesResumesAndClears)
{
    Quarnel::Timer& global = CGameManager::Instance()->GetGlobalTimer();
    // The pause is honoured by the caller, so a frame skipped here adds no time to any delay.
    auto frame = [&global](float elapsed) {
        if (!global.IsPaused())
            global.Update(elapsed);
    };
    auto paused = [this]() {
        Host().DoString("WasPaused = GTimerPaused()");
        luabind::object value = luabind::globals(Host().GetLuaState())["WasPaused"];
        return luabind::object_cast<bool>(value);
    };
    ASSERT_TRUE(Host().DoString("GTimerDoString('Count = Count + 1', 0.5) GTimerPause()"));
    EXPECT_TRUE(paused());
    frame(1.0f);
    EXPECT_EQ(Count(), 0);
    ASSERT_TRUE(Host().DoString("GTimerContinue()"));
    EXPECT_FALSE(paused());
    // The paused frame of 1.0 did not count: 0.4 + 0.2 = 0.6 passes the delay of 0.5 only now, and
    // the call follows in the next frame.
    frame(0.4f);
    frame(0.2f);
    EXPECT_EQ(Count(), 0);
    frame(0.1f);
    EXPECT_EQ(Count(), 1);

    ASSERT_TRUE(Host().DoString("GTimerDoString('Count = 100', 0) GTimerDoString('Count = 200', 1) GTimerClear()"));
    EXPECT_EQ(global.GetActionCount(), 0u);
    // Without the clear, the call with delay 0 would set Count to 100 in this frame.
    frame(2.0f);
    EXPECT_EQ(Count(), 1);
    Host().DoString("WasPaused = nil");
}

} // namespace
