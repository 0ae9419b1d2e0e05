// The credits text's scrolling, its measured content and its ends, on an engine with an
// entity manager; and the script class as scripts use it.
#include "src/Base/Credits/CreditsText.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/EntityHandle.h"
#include "src/Base/ScriptModuleTable.h"

#include "../../../Quarnel/Scene/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

// Ten headings of 15 + 100, 28 names of 40 and the closing 120, all scaled.
constexpr float kScaledContent = 2390.0f;

// Runs on the scene fixture because a credits text lives in the entity manager, which Frame()
// steps.
class CreditsTextTest : public SceneTest
{
protected:
    // The rect is given as x, y, width and height, so it spans 100 to 600 vertically. The caller
    // must not delete the result.
    CCreditsText* Make()
    {
        auto* credits = new CCreditsText(); // registers itself: the manager owns it
        credits->SetRect(0, 100, 1024, 500);
        return credits;
    }
};

TEST_F(CreditsTextTest, StartsBelowTheRectAndScrollsUpAtItsSpeed)
{
    CCreditsText* credits = Make();
    // The scroll starts at the rect's bottom edge, 100 + 500 = 600.
    EXPECT_FLOAT_EQ(credits->GetScrollOffset(), 600.0f);
    // -1 means not measured yet: the height is known only after a Render.
    EXPECT_FLOAT_EQ(credits->GetContentHeight(), -1.0f);
    EXPECT_TRUE(credits->GetClippingRect().x2 == 1024.0f && credits->IsClippingEnabled());
    credits->Update(1.0f);
    // The default speed is 30 units a second, so one second gives 600 - 30 = 570; at 60, half a
    // second more gives 540.
    EXPECT_FLOAT_EQ(credits->GetScrollOffset(), 570.0f);
    credits->SetSpeed(60.0f);
    credits->Update(0.5f);
    EXPECT_FLOAT_EQ(credits->GetScrollOffset(), 540.0f);
    credits->Render();
    // The fixed 280 before the first heading plus 10 * 115 + 28 * 40 + 120 = 2390 makes 2670.
    EXPECT_FLOAT_EQ(credits->GetContentHeight(), 280.0f + kScaledContent);
}

TEST_F(CreditsTextTest, ScreenScaleScalesEverythingButTheFirstHeadingsDistance)
{
    CCreditsText* credits = Make();
    credits->SetScale(2.0f);
    credits->Render();
    // At scale 2 the height is 280 + 4780 = 5060; scaling the 280 as well would give 5340.
    EXPECT_FLOAT_EQ(credits->GetContentHeight(), 280.0f + 2.0f * kScaledContent);
}

TEST_F(CreditsTextTest, EndOfTheContentRestartsOrStops)
{
    for (bool cyclic : {true, false}) {
        CCreditsText* credits = Make();
        credits->SetCyclic(cyclic);
        // At 1000 units a second, 0.01 s is 10 units, which lets the updates below stop just short
        // of the end and then just past it.
        credits->SetSpeed(1000.0f);
        // Before the first render the content is unmeasured and nothing ends.
        credits->Update(10.0f);
        EXPECT_FLOAT_EQ(credits->GetScrollOffset(), 600.0f - 10000.0f);
        // Setting the rect again puts the scroll back at 600, undoing the long update above.
        credits->SetRect(0, 100, 1024, 500);
        credits->Render();
        const float height = credits->GetContentHeight();
        // The text moves 500 + height - 10 units, so its lower end is at 110, still 10 below the
        // rect's top at 100. The next 20 units take it to 90, which counts as the end.
        credits->Update((500.0f + height) / 1000.0f - 0.01f); // not yet wholly above the rect
        EXPECT_FALSE(credits->IsPaused()) << cyclic;
        credits->Update(0.02f);
        if (cyclic) {
            EXPECT_FLOAT_EQ(credits->GetScrollOffset(), 600.0f);
            EXPECT_FALSE(credits->IsPaused());
        } else {
            // Without cycling the text stays where it ended, past the top, and pauses instead of
            // returning to 600.
            EXPECT_LT(credits->GetScrollOffset(), 100.0f - height);
            EXPECT_TRUE(credits->IsPaused());
        }
    }
}

TEST_F(CreditsTextTest, ScriptClassAndFactory)
{
    InstallScriptModules(GetGameScriptModules());
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // The name colour 4294967295 does not fit a signed 32-bit integer, so the binding has to take
    // the full unsigned range.
    const char* chunk = "credits = CreateCreditsText()\n"
                        "credits:SetRect(10, 20, 300, 400)\n"
                        "credits:SetSpeed(12)\n"
                        "credits:SetCyclic(false)\n"
                        "credits:SetColorGroup(0x00FF0000)\n"
                        "credits:SetColorName(4294967295)\n"
                        "credits:SetClippingRect(0, 0, 5, 5)\n";
    ASSERT_EQ(luaL_dostring(L, chunk), LUA_OK) << lua_tostring(L, -1);
    lua_getglobal(L, "credits");
    auto* credits = luabind::object_cast<CCreditsText*>(luabind::object(luabind::from_stack(L, -1)));
    lua_pop(L, 1);
    ASSERT_NE(credits, nullptr);
    // The rect set by the script begins at 20 and is 400 high, giving 420; one second at speed 12
    // leads to 408.
    EXPECT_FLOAT_EQ(credits->GetScrollOffset(), 420.0f);
    credits->Update(1.0f);
    EXPECT_FLOAT_EQ(credits->GetScrollOffset(), 408.0f);

    credits->Destroy();
    Frame(); // adopted from the pending list
    Frame(); // and deleted
    // The Lua variable outlives the C++ object, so a call through it must raise a Lua error
    // instead of reaching freed memory.
    EXPECT_NE(luaL_dostring(L, "credits:SetSpeed(1)"), LUA_OK);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("no longer exists"), std::string::npos);
    lua_pop(L, 1);
    // The Lua state is shared between tests, so the dead handle is not left in it.
    lua_pushnil(L);
    lua_setglobal(L, "credits");
}

} // namespace
