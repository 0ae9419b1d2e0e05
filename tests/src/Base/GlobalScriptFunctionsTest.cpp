// The global API's own functions as scripts call them: animations over a texture region,
// and screens on the focus stack.
#include "src/Base/ScriptModuleTable.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/ScreenEx.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Scene/EntityHandle.h"
#include "Quarnel/Scene/SpriteEntity.h"

#include "../../Quarnel/Scene/SceneFixture.h"
#include "src/Base/ScriptChunk.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs Lua chunks against the script host and checks in C++ what they did to the scene. Each test
// leaves its result in a Lua global, and Global reads that global back as a typed pointer. The
// module table is installed before the scene is set up, because installing has no effect once the
// host exists. The Lua state outlives a single test, so TearDown clears the globals s and a and
// collects them while the scene still stands; a new global in a test needs the same clearing.
class GlobalScriptFunctionsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        InstallScriptModules(GetGameScriptModules());
        SceneTest::SetUp();
    }
    void TearDown() override
    {
        Run("s, a = nil, nil collectgarbage()");
        SceneTest::TearDown();
    }
    std::string Run(const std::string& chunk) { return RunScriptChunk(chunk); }
    template <typename T> T* Global(const char* name)
    {
        lua_State* L = ScriptHost::Instance().GetLuaState();
        lua_getglobal(L, name);
        // The luabind object keeps its own reference to the value, so the stack slot can be popped
        // afterwards. The raw pointer returned keeps nothing alive.
        T* value = luabind::object_cast<T*>(luabind::object(luabind::from_stack(L, -1)));
        lua_pop(L, 1);
        return value;
    }
};

TEST_F(GlobalScriptFunctionsTest, CreateAnimationCutsTheRegionIntoFrames)
{
    ASSERT_EQ(Run("a = CreateAnimation('data\\\\none.png', 8, 4, 16, 12, 3, 10)"), "");
    Quarnel::CAnimation* animation = Global<Quarnel::CAnimation>("a");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->GetFrames(), 3);
    EXPECT_FLOAT_EQ(animation->GetSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(animation->GetWidth(), 16.0f);
    EXPECT_FLOAT_EQ(animation->GetHeight(), 12.0f);
    // The script holds it: collected with the script's last reference (the leak check at
    // exit sees one that is not).
    EXPECT_EQ(animation->GetRefCount(), 1);
}

// A plain sprite entity reaches scripts as "SpriteEntity", with the entity operations of its
// base.
TEST_F(GlobalScriptFunctionsTest, SpriteEntitiesReachScriptsWithTheirBase)
{
    auto* sprite = new PelfroFramework::CSpriteEntity(); // owned by the entity manager
    Manager()->AddEntity(sprite);
    lua_State* L = ScriptHost::Instance().GetLuaState();
    luabind::globals(L)["s"] = sprite;
    ASSERT_EQ(Run("assert(type(SpriteEntity) ~= 'nil') s:SetXY(3, 4)"), "");
    EXPECT_EQ(sprite->GetX(), 3.0f);
    EXPECT_EQ(sprite->GetY(), 4.0f);
}

TEST_F(GlobalScriptFunctionsTest, SetFocusToAndReleaseFocusMoveTheScreenOnTheFocusStack)
{
    ASSERT_EQ(Run("s = CreateScreen()\nSetFocusTo(s)"), "");
    Quarnel::CScreenEx* screen = Global<Quarnel::CScreenEx>("s");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Manager()->GetFocused(), screen);
    ASSERT_EQ(Run("ReleaseFocus(s)"), "");
    EXPECT_NE(Manager()->GetFocused(), screen);
    // A nil screen must surface as a script error, which Run returns as text.
    for (const char* call : {"SetFocusTo(nil)", "ReleaseFocus(nil)"})
        EXPECT_NE(Run(call), "") << call;
}

} // namespace
