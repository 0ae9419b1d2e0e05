/*
 * Checks how a script action finds its Lua function and what happens when the call fails. Each
 * test invokes actions with a number; the Lua functions set up by the fixture note who was called
 * in the Calls table, which is read back as one text. Failures are counted in the error log and on
 * the console.
 */
#include "Quarnel/Core/ScriptInvocationArg.h"

#include "Quarnel/Core/Pointer.h"

#include "../Script/ScriptTestFixture.h"

#include <luabind/luabind.hpp>

namespace {

using Quarnel::CPointer;
using Quarnel::CScriptInvocationArg;

class ScriptInvocationArgTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // Both OnAction versions write a different first word, so "handler 7" or "global 7" tells
        // which one ran.
        ASSERT_TRUE(Host().DoString("Calls = {} "
                                    "function OnAction(v) Calls[#Calls + 1] = 'global ' .. v end "
                                    "Handler = { tag = 'handler' } "
                                    "function Handler:OnAction(v) Calls[#Calls + 1] = self.tag .. ' ' .. v end "
                                    "function Fails(v) error('action failed') end "
                                    "function CallsText() return table.concat(Calls, ',') end"));
    }
    std::string CallsText() { return Host().ScriptCall<std::string>("CallsText"); }
};

TEST_F(ScriptInvocationArgTest, ObjectOrGlobalFunctionIsCalled)
{
    luabind::object handler = luabind::globals(L())["Handler"];
    // A real nil taken from the Lua stack, unlike the default-built object below, which belongs to
    // no Lua state. The luabind object keeps its own reference, so the stack slot can be popped.
    lua_pushnil(L());
    luabind::object nil(luabind::from_stack(L(), -1));
    lua_pop(L(), 1);
    struct Case
    {
        const char* name;
        luabind::object object;
        bool withObject;
    };
    // Only the table leads to its method; nil, empty, false and absent objects all fall back to
    // the global function of the same name.
    const Case cases[] = {
        {"method of the object", handler, true},   {"nil object", nil, true},
        {"empty object", luabind::object(), true}, {"false object", luabind::object(L(), false), true},
        {"no object", luabind::object(), false},
    };
    std::string expected;
    for (const Case& c : cases) {
        CPointer<CScriptInvocationArg<int>> action(c.withObject ? new CScriptInvocationArg<int>("OnAction", c.object)
                                                                : new CScriptInvocationArg<int>("OnAction"));
        action->Invoke(7);
        EXPECT_EQ(action->GetTarget(), nullptr) << c.name;
    }
    EXPECT_EQ(CallsText(), "handler 7,global 7,global 7,global 7,global 7");
    EXPECT_TRUE(ErrorRows().empty());
}

TEST_F(ScriptInvocationArgTest, ErrorsAndMissingFunctionsAreReportedAndDropped)
{
    CPointer<CScriptInvocationArg<int>> failing(new CScriptInvocationArg<int>("Fails"));
    CPointer<CScriptInvocationArg<int>> missing(new CScriptInvocationArg<int>("NoSuchAction"));
    luabind::object handler = luabind::globals(L())["Handler"];
    // The handler exists but lacks the method, and no global has that name either.
    CPointer<CScriptInvocationArg<int>> missingMethod(new CScriptInvocationArg<int>("NoSuchMethod", handler));
    failing->Invoke(1);
    missing->Invoke(2);
    missingMethod->Invoke(3);
    EXPECT_EQ(ErrorRows().size(), 3u);
    EXPECT_EQ(m_console.lines.size(), 3u);
    // Failed calls must leave nothing behind on the Lua stack.
    EXPECT_EQ(lua_gettop(L()), 0);
}

} // namespace
