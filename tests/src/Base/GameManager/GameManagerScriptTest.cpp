// The script class "CGameManager" and its list class "vector_players", as GameInit.lua and
// the menus use them through "GM".
#include "GameManagerFixture.h"

#include <luabind/luabind.hpp>

namespace {

// Lua expressions are evaluated against a real manager and compared as text. Eval wraps an
// expression in tostring, passes the result through a temporary global and casts it to a string,
// so one table can hold booleans, numbers, names and nil. The steps share one manager and run in
// order, each relying on the profiles and preferences left by those before it.
class GameManagerScriptTest : public GameManagerTest
{
protected:
    std::string Eval(const std::string& expression)
    {
        // A Lua error becomes a text that no row expects, so the failing expression shows up as a
        // plain mismatch.
        if (!ScriptHost::Instance().DoString("EvalResult = tostring(" + expression + ")"))
            return "<failed>";
        luabind::object result = luabind::globals(ScriptHost::Instance().GetLuaState())["EvalResult"];
        std::string text = luabind::object_cast<std::string>(result);
        ScriptHost::Instance().DoString("EvalResult = nil");
        return text;
    }
};

TEST_F(GameManagerScriptTest, ScriptsManageProfilesThroughGM)
{
    auto manager = Restart();
    struct
    {
        const char* expression;
        // A setter that returns nothing counts as nil in Lua, so "setter or getter" sets a value
        // and reads it back in one expression. Where pcall returns false and a message, tostring
        // uses just the first.
        const char* value;
    } const steps[] = {
        {"GM:GetProfilesCount()", "0"},
        {"GM:AddPlayer('Ann')", "true"},
        {"GM:AddPlayer('Ann')", "false"},
        {"GM:AddPlayer('Bo')", "true"},
        {"GM:GetPlayers():size()", "2"},
        {"GM:GetPlayers():get(1).name", "Bo"},
        {"GM:GetPlayer('ANN').name", "Ann"},
        {"GM:GetCurrPlayer()", "nil"},
        {"GM:SetCurrPlayer('Bo')", "false"},
        {"GM:GetCurrPlayer().name", "Bo"},
        {"(GM:SetMusicVolume(0.25) or GM:GetMusicVolume())", "0.25"},
        {"(GM:SetShowCustomCursor(false) or GM:GetShowCustomCursor())", "false"},
        {"(GM:SetFullScreen(false) or GM:GetFullScreen())", "false"},
        {"GM:GetSoundVolume()", "0.5"},
        {"GM:IsDebugTasksMode()", "false"},
        {"GM:SavePlayers()", "true"},
        {"GM:DeletePlayer('Bo')", "true"},
        {"GM:GetCurrPlayer().name", "Ann"},
        {"GM.last_players_load_result_", ""},
        {"(function() GM.last_players_load_result_ = 'shown' return GM.last_players_load_result_ end)()", "shown"},
        {"pcall(function() return GM:GetPlayers():get(5) end)", "false"},
        {"vector_players():size()", "0"},
    };
    for (const auto& step : steps)
        EXPECT_EQ(Eval(step.expression), step.value) << step.expression;
    // Reading the field from C++ shows that the script wrote to this very manager through GM.
    EXPECT_EQ(manager->last_players_load_result_, "shown");
}

TEST_F(GameManagerScriptTest, GetGameManagerGivesTheOneManager)
{
    ASSERT_TRUE(ScriptHost::Instance().DoString("First = GetGameManager() Second = GetGameManager()"));
    lua_State* L = ScriptHost::Instance().GetLuaState();
    luabind::object first = luabind::globals(L)["First"];
    luabind::object second = luabind::globals(L)["Second"];
    // Comparing addresses shows that both calls hand out the one instance and not a copy.
    EXPECT_EQ(luabind::object_cast<CGameManager*>(first), CGameManager::Instance());
    EXPECT_EQ(luabind::object_cast<CGameManager*>(second), CGameManager::Instance());
    EXPECT_EQ(Eval("First:IsDebugTasksMode()"), "false");
    ScriptHost::Instance().DoString("First = nil Second = nil");
}

} // namespace
