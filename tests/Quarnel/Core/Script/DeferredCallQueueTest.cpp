#include "Quarnel/Core/Script/DeferredCallQueue.h"

#include "Quarnel/Core/Script/ScriptModules.h"
#include "ScriptTestFixture.h"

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

TEST_F(DeferredCallTest, ModulesAreRegisteredAtTheFirstAccess)
{
    // Every class of the table is a luabind class in the state, with the bases declared.
    for (const SScriptModule& module : GetScriptModules()) {
        for (const std::string& name : module.classes) {
            luabind::object value = luabind::globals(L())[name];
            EXPECT_EQ(luabind::type(value), LUA_TUSERDATA) << name;
        }
    }
}

} // namespace
