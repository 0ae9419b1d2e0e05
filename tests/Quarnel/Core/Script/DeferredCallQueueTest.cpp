#include "Quarnel/Core/Script/DeferredCallQueue.h"

#include "Quarnel/Core/Script/ScriptModules.h"
#include "ScriptTestFixture.h"

#include <luabind/detail/class_rep.hpp>
#include <luabind/luabind.hpp>

#include <set>
#include <stdexcept>

namespace {

class DeferredCallTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        ScriptHost::Instance(); // its own registrations run at this test's first access
        ScriptHost::Instance().GetLuaState();
        s_order.clear();
    }
    static std::vector<std::string> s_order;
};

std::vector<std::string> DeferredCallTest::s_order;

TEST_F(DeferredCallTest, CallsRunInPostingOrderBeforeTheNextAccess)
{
    DeferredCallQueue& queue = DeferredCallQueue::Instance();
    queue.Post([] { s_order.push_back("first"); });
    queue.Post([] { s_order.push_back("second"); });
    EXPECT_TRUE(s_order.empty());
    Host().DoString("x = 1");
    EXPECT_EQ(s_order, (std::vector<std::string>{"first", "second"}));
    queue.RunPending(); // empty: nothing again
    EXPECT_EQ(s_order.size(), 2u);
}

TEST_F(DeferredCallTest, CallPostedDuringARunWaitsForTheNextAccess)
{
    DeferredCallQueue& queue = DeferredCallQueue::Instance();
    queue.Post([] {
        // A registration reaches the host (running the queue again) and then posts.
        ScriptHost::Instance().GetLuaState();
        s_order.push_back("registration");
        DeferredCallQueue::Instance().Post([] { s_order.push_back("posted by it"); });
    });
    queue.Post([] { s_order.push_back("next in batch"); });
    Host().GetLuaState();
    EXPECT_EQ(s_order, (std::vector<std::string>{"registration", "next in batch"}));
    EXPECT_FALSE(queue.IsEmpty());
    Host().SetGlobal("y", 1);
    EXPECT_EQ(s_order, (std::vector<std::string>{"registration", "next in batch", "posted by it"}));
}

TEST_F(DeferredCallTest, FailingCallIsLoggedAndTheRestStillRun)
{
    DeferredCallQueue& queue = DeferredCallQueue::Instance();
    queue.Post([] { s_order.push_back("before"); });
    queue.Post([] { throw std::runtime_error("registration <broke>"); });
    queue.Post([] { s_order.push_back("after"); });
    Host().GetLuaState();
    EXPECT_EQ(s_order, (std::vector<std::string>{"before", "after"}));
    std::vector<std::string> rows = ErrorRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].find("registration &lt;broke&gt;"), std::string::npos) << rows[0];
}

bool g_registered = false;
bool RegisterProbeModule()
{
    g_registered = true;
    return true;
}

TEST_F(DeferredCallTest, PostScriptRegistrationQueuesTheFunction)
{
    g_registered = false;
    EXPECT_TRUE(PostScriptRegistration(&RegisterProbeModule));
    EXPECT_FALSE(g_registered);
    Host().CallFunction("tostring");
    EXPECT_TRUE(g_registered);
}

TEST(ScriptModulesTest, BaseClassesComeBeforeDerivedOnes)
{
    std::set<std::string> declared;
    for (const SScriptModule& module : GetScriptModules()) {
        ASSERT_NE(module.registerFunction, nullptr);
        for (const std::string& base : module.bases)
            EXPECT_TRUE(declared.count(base)) << base << " is needed before " << module.classes.front();
        declared.insert(module.classes.begin(), module.classes.end());
    }
    EXPECT_EQ(GetScriptModules().front().classes.front(), "Timer");
}

struct OrderProbe
{
    virtual ~OrderProbe() = default;
};
struct OrderProbeDerived : OrderProbe
{
};

// The base names luabind recorded for the class at the index.
std::vector<std::string> BaseNames(lua_State* L, int index)
{
    std::vector<std::string> names;
    auto* rep = static_cast<luabind::detail::class_rep*>(lua_touserdata(L, index));
    for (const luabind::detail::class_rep* base : rep->bases())
        names.push_back(base ? base->name() : "(unregistered)");
    return names;
}

void RegisterOrderProbes(lua_State* L)
{
    static bool registered = false;
    if (!registered) {
        luabind::module(L)[luabind::class_<OrderProbe>("OrderProbe"),
                           luabind::class_<OrderProbeDerived, OrderProbe>("OrderProbeDerived")];
        registered = true;
    }
}

// A luabind class object: a userdata with the metatable that luabind gives its C++
// classes, taken from a probe class of the test's own.
bool IsLuabindClass(lua_State* L, int index)
{
    index = lua_absindex(L, index);
    const int top = lua_gettop(L);
    bool isClass = false;
    if (lua_type(L, index) == LUA_TUSERDATA && lua_getmetatable(L, index)) {
        lua_getglobal(L, "OrderProbe");
        isClass = lua_getmetatable(L, -1) && lua_rawequal(L, -1, top + 1);
    }
    lua_settop(L, top);
    return isClass;
}

TEST_F(DeferredCallTest, ModulesAreRegisteredAtTheFirstAccessWithTheirBasesFirst)
{
    // Walk the table in order over the classes luabind actually made: every base of a
    // class must have been declared before it (a later module may have replaced a global,
    // as the global API does with "Timer"; such names are not classes any more).
    // The check itself sees bases.
    RegisterOrderProbes(L());
    lua_getglobal(L(), "OrderProbeDerived");
    bool probeIsClass = IsLuabindClass(L(), -1);
    std::vector<std::string> probeBases = probeIsClass ? BaseNames(L(), -1) : std::vector<std::string>();
    lua_pop(L(), 1);
    ASSERT_TRUE(probeIsClass);
    EXPECT_EQ(probeBases, std::vector<std::string>{"OrderProbe"});

    std::set<std::string> declared;
    int classesSeen = 0;
    for (const SScriptModule& module : GetScriptModules()) {
        for (const std::string& name : module.classes) {
            lua_rawgeti(L(), LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
            lua_getfield(L(), -1, name.c_str());
            if (IsLuabindClass(L(), -1)) {
                ++classesSeen;
                for (const std::string& base : BaseNames(L(), -1))
                    EXPECT_TRUE(declared.count(base)) << base << " after " << name;
            }
            lua_pop(L(), 2);
            declared.insert(name);
        }
    }
    EXPECT_GE(classesSeen, 1);
}

} // namespace
