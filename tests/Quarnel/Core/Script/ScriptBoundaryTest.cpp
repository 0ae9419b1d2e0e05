// Where the engine and Lua call each other: C++ exceptions stop at the boundary, Lua
// errors do not skip C++ destructors, and the host keeps working afterwards.
#include "ScriptTestFixture.h"

#include <luabind/luabind.hpp>

#include <stdexcept>

namespace {

// Two counters are needed: no live guards would also be true if none had ever been made, so the
// count of those made proves that the engine function really ran.
int g_liveGuards = 0;
int g_guardsMade = 0;

struct Guard
{
    Guard()
    {
        ++g_liveGuards;
        ++g_guardsMade;
    }
    ~Guard() { --g_liveGuards; }
};

void ThrowFromEngine()
{
    throw std::runtime_error("engine said no");
}

// Engine code that calls back into a failing script while holding an object with a
// destructor.
int CallBackIntoScript()
{
    // If the Lua error jumped past this frame, the destructor would not run and g_liveGuards would
    // stay at 1.
    Guard guard;
    ScriptHost::Instance().CallFunction("FailInner");
    // Reached only if CallFunction reports the script's failure and returns normally instead of
    // passing it on.
    return 42;
}

class Probe
{
public:
    int Twice(int v) const { return 2 * v + m_bias; }
    // Makes the result depend on the object, so a call on some other instance would show: with a
    // bias of 1, Twice(20) is 41.
    int m_bias = 0;
};

class BoundaryTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The functions and the class are registered once per process and then used by each test
        // of the fixture, while the counters start from zero every time.
        static bool registered = false;
        if (!registered) {
            luabind::module(L())[luabind::def("ThrowFromEngine", &ThrowFromEngine),
                                 luabind::def("CallBackIntoScript", &CallBackIntoScript),
                                 luabind::class_<Probe>("BoundaryProbe").def("Twice", &Probe::Twice)];
            registered = true;
        }
        g_liveGuards = 0;
        g_guardsMade = 0;
    }
};

TEST_F(BoundaryTest, EngineExceptionBecomesAReportedScriptError)
{
    ASSERT_TRUE(Host().DoString("function CallsEngine() ThrowFromEngine() return 1 end"));
    // The exception ends CallsEngine before its return 1, so the caller gets the default int, 0.
    EXPECT_EQ(Host().ScriptCall<int>("CallsEngine"), 0);
    EXPECT_FALSE(Host().DoString("ThrowFromEngine()"));
    std::vector<std::string> rows = ErrorRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0].find("engine said no"), std::string::npos) << rows[0];
    EXPECT_TRUE(Host().DoString("Alive = true"));
}

TEST_F(BoundaryTest, ScriptErrorInsideANestedCallRunsTheEnginesDestructors)
{
    // Level 0 makes error leave out the position, so the console line can be compared with exactly
    // "inner".
    ASSERT_TRUE(Host().DoString("function FailInner() error('inner', 0) end "
                                "function Outer() Result = CallBackIntoScript() end"));
    Host().CallFunction("Outer");
    EXPECT_EQ(g_guardsMade, 1);
    EXPECT_EQ(g_liveGuards, 0);
    // The inner failure was reported and the outer script went on.
    EXPECT_EQ(Host().ScriptCall<int>("tonumber", luabind::globals(L())["Result"]), 42);
    ASSERT_EQ(ErrorRows().size(), 1u);
    EXPECT_EQ(m_console.lines, std::vector<std::string>{"inner"});
}

TEST_F(BoundaryTest, RegisteredClassPointerAsGlobal)
{
    Probe probe;
    probe.m_bias = 1;
    Host().SetGlobal("probe", &probe);
    Host().SetGlobal("label", "probe");
    Host().SetGlobal("factor", 2.5);
    ASSERT_TRUE(Host().DoString("Got = probe:Twice(20) .. ' ' .. label .. ' ' .. factor"));
    EXPECT_EQ(Host().ScriptCall<std::string>("tostring", luabind::globals(L())["Got"]), "41 probe 2.5");
    // Replaces the global before the local probe goes out of scope, so that scripts cannot reach a
    // dead object through it.
    Host().SetGlobal("probe", luabind::object());
    EXPECT_TRUE(ErrorRows().empty());
}

TEST_F(BoundaryTest, UnregisteredClassPointerIsReported)
{
    // This type is never registered with luabind, so the pointer cannot be converted: the failure
    // is logged once and the global stays nil.
    struct Unbound
    {
    };
    Unbound unbound;
    Host().SetGlobal("unbound", &unbound);
    ASSERT_EQ(ErrorRows().size(), 1u);
    EXPECT_TRUE(Host().DoString("assert(unbound == nil)"));
}

} // namespace
