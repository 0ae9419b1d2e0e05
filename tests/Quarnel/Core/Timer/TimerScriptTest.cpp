/*
 * Hands C++ timers to Lua as globals and checks what scripts can do with them: clear a live timer,
 * but neither create one nor reach one that has been destroyed. The timers belong to the tests,
 * while the script host outlives them, so each test replaces its global before it ends.
 */
#include "Quarnel/Core/Timer/TimerScript.h"

#include "Quarnel/Core/Timer/Timer.h"
#include "Quarnel/Core/Timer/TimerHandle.h"
#include "../Script/ScriptTestFixture.h"

#include <memory>
#include <new>

namespace {

class TimerScriptTest : public ScriptTest
{
};

TEST_F(TimerScriptTest, ScriptsClearTimersTheyAreGivenButCannotMakeThem)
{
    Quarnel::Timer timer;
    int runs = 0;
    timer.Add([&]() { ++runs; }, 1.0f);
    timer.Add([&]() { ++runs; }, 1.0f);
    Host().SetGlobal("screenTimer", &timer);
    EXPECT_TRUE(Host().DoString("screenTimer:Clear()"));
    EXPECT_EQ(timer.GetActionCount(), 0u);
    EXPECT_EQ(runs, 0);

    EXPECT_FALSE(Host().DoString("local t = Timer()"));
    EXPECT_EQ(ErrorRows().size(), 1u);
    Host().SetGlobal("screenTimer", luabind::object());
}

TEST_F(TimerScriptTest, TimerKeptByAScriptAfterItsOwnerWentIsAScriptError)
{
    auto timer = std::make_unique<Quarnel::Timer>();
    Host().SetGlobal("keptTimer", timer.get());
    timer.reset();
    EXPECT_FALSE(Host().DoString("keptTimer:Clear()"));
    std::vector<std::string> rows = ErrorRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].find("no longer exists"), std::string::npos) << rows[0];
    Host().SetGlobal("keptTimer", luabind::object());
}

TEST_F(TimerScriptTest, TimerKeptByAScriptIsAnErrorAlsoWhenANewTimerTakesTheAddress)
{
    // Both timers are built in the same storage so that they share an address. A check that
    // compared addresses alone would take the second for the first.
    alignas(Quarnel::Timer) unsigned char storage[sizeof(Quarnel::Timer)];
    auto* first = new (storage) Quarnel::Timer();
    Host().SetGlobal("keptTimer", first);
    first->~Timer();
    auto* second = new (storage) Quarnel::Timer();
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    // This action is the witness: had the stale reference reached the new timer, Clear would have
    // brought the count to 0.
    second->Add([] {}, 1.0f);

    EXPECT_FALSE(Host().DoString("keptTimer:Clear()"));
    EXPECT_EQ(second->GetActionCount(), 1u);
    std::vector<std::string> rows = ErrorRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].find("the timer no longer exists"), std::string::npos) << rows[0];
    // Compared or printed, the stale reference raises nothing.
    EXPECT_TRUE(Host().DoString("local printed = tostring(keptTimer) assert(keptTimer ~= nil)"));

    // Setting the global again binds it to the living timer, and Clear works.
    Host().SetGlobal("keptTimer", second);
    EXPECT_TRUE(Host().DoString("keptTimer:Clear()"));
    EXPECT_EQ(second->GetActionCount(), 0u);
    Host().SetGlobal("keptTimer", luabind::object());
    // Collects what Lua still holds for the timers while the storage is valid. The destructor is
    // then called by hand, as placement new requires.
    Host().DoString("collectgarbage()");
    second->~Timer();
}

} // namespace
