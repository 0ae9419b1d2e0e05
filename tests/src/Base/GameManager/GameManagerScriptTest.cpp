// The script class "CGameManager" and its list class "vector_players", as GameInit.lua and
// the menus use them through "GM".
#include "GameManagerFixture.h"

#include <luabind/luabind.hpp>

namespace {

// Drives the scripting interface end to end: Lua expressions go in as text, and their results come
// back as strings or as luabind objects to compare with the C++ side. The tests share one
// ScriptHost, so whatever a chunk leaves in a global stays there until the test sets it to nil.
// Restart supplies the manager that scripts reach as GM, and the returned pointer decides how long
// that manager lives. One test ends it early on purpose, to see what Lua objects that outlive it
// do.
class GameManagerScriptTest : public GameManagerTest
{
protected:
    // Wraps the expression in tostring inside an assignment, so nil, booleans and numbers all
    // compare as text. A chunk that does not run gives "<failed>", which keeps a raised error
    // apart from an expression whose value is false. Only the first result counts: pcall returning
    // false and a message gives "false".
    std::string Eval(const std::string& expression)
    {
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
        // The order matters, since each row runs against the state left by those before it: get(1)
        // is Bo because indexes start at 0 and Ann was added first. The setters return nothing, so
        // "setter or getter" runs both in one expression and yields the getter's value.
        const char* expression;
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
    // The assignment made in Lua has to reach the C++ member itself, not a copy held by the
    // script.
    EXPECT_EQ(manager->last_players_load_result_, "shown");
}

TEST_F(GameManagerScriptTest, GetGameManagerGivesTheOneManager)
{
    ASSERT_TRUE(ScriptHost::Instance().DoString("First = GetGameManager() Second = GetGameManager()"));
    lua_State* L = ScriptHost::Instance().GetLuaState();
    luabind::object first = luabind::globals(L)["First"];
    luabind::object second = luabind::globals(L)["Second"];
    EXPECT_EQ(luabind::object_cast<CGameManager*>(first), CGameManager::Instance());
    EXPECT_EQ(luabind::object_cast<CGameManager*>(second), CGameManager::Instance());
    EXPECT_EQ(Eval("First:IsDebugTasksMode()"), "false");
    ScriptHost::Instance().DoString("First = nil Second = nil");
}

// The manager, its players, their states and the profile list kept after the manager was
// destroyed (as a finaliser at exit may still use them): each use is a script error.
TEST_F(GameManagerScriptTest, ManagerAndPlayersKeptAfterTheManagerGoesFailAsScriptErrors)
{
    auto manager = Restart();
    ASSERT_TRUE(ScriptHost::Instance().DoString(
        "GM:AddPlayer('Ann') GM:SetCurrPlayer('Ann') Kept = {gm = GM, player = GM:GetPlayer('Ann'),"
        " current = GM:GetCurrPlayer(), list = GM:GetPlayers()} Kept.state = Kept.player.gameState"
        " Kept.state:AddState('Visited', 'Hall')"));
    EXPECT_EQ(Eval("Kept.current.gameState:HasState('Visited')"), "true"); // the player's own state
    // From here Lua still holds its objects while the manager behind them is gone.
    manager.reset();
    const char* const uses[] = {"Kept.gm:GetProfilesCount()",
                                "Kept.gm:GetPlayers()",
                                "Kept.gm.last_players_load_result_",
                                "Kept.gm:SetCurrentScreen(nil)",
                                "Kept.player.name",
                                "Kept.current.gameState",
                                "Kept.state:HasState('Visited')",
                                "Kept.state:AddState('Visited', 'Cellar')",
                                "Kept.list:get(0).name"};
    // select(2, ...) picks the error message that follows pcall's false. Had the call succeeded,
    // it would pick the returned value instead, which lacks the phrase, so the check fails then
    // too.
    for (const char* use : uses)
        EXPECT_NE(Eval(std::string("select(2, pcall(function() return ") + use + " end))").find("no longer exists"),
                  std::string::npos)
            << use;
    EXPECT_EQ(Eval("Kept.list:size()"), "1"); // the script's own copy of the list
    ScriptHost::Instance().DoString("Kept = nil collectgarbage()");
}

} // namespace
