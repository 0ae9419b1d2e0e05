#include "Quarnel/Core/Timer/TimerScript.h"

#include "Quarnel/Core/Timer/Timer.h"
#include "../Script/ScriptTestFixture.h"

#include <memory>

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

} // namespace
