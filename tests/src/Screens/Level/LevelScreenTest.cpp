// The level screen and its play field driven frame by frame as a player would: the road of
// one click from the find through the flight to the Panel, two finds close together,
// focus loss mid-flight, tasks, and the failures that must not end the game.
#include "LevelFixture.h"

#include "Kit/KeyCodes.h"
#include "Quarnel/Scene/AnimationEffector.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using PelfroFramework::CAnimationEffector;
using PelfroFramework::CEntity;
using Quarnel::CGameObjectBase;

CAnimationEffector* FlightOf(CGameObjectBase* object)
{
    for (CEntity* child : object->GetChildren())
        if (auto* effector = dynamic_cast<CAnimationEffector*>(child))
            if (!effector->GetKeys(PelfroFramework::kKeyX).empty())
                return effector;
    return nullptr;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class LevelScreenTest : public LevelTest
{
protected:
    // A level with the objects of one task each; a left press finds the object under it.
    CLevelScreen* FruitLevel(const std::vector<std::string>& names)
    {
        CLevelScreen* level = MakeLevel();
        float x = 100;
        for (const std::string& name : names) {
            Add(level, name, x, 100);
            x += 200;
        }
        Run("handlers.OnObjectMouseDown = function(obj) play_field:OnObjectFound(obj) end");
        Run("T.task = CTask('task_fruit')");
        for (const std::string& name : names)
            Run("T.task:AddObject('" + name + "')");
        Run("play_field:GetLevelScreen():AddTask(T.task)");
        Frame(); // entities made outside a frame join the manager's list at the end of the next
        ClearLog();
        return level;
    }
};

TEST_F(LevelScreenTest, LoadLevelRunsTheScriptsInOrderAndMakesTheScreenCurrent)
{
    CLevelScreen* level = LoadLevel("CLevel", "level.lua");
    EXPECT_EQ(Log(), (std::vector<std::string>{"0:FillTaskList", "0:OnLoaded"}));
    EXPECT_EQ(CGameManager::Instance()->GetCurrentScreen(), level);
    EXPECT_EQ(level->GetPlayField()->GetName(), "level.lua");
    EXPECT_EQ(level->GetPlayField()->GetParent(), level);
    EXPECT_EQ(level->GetPanel()->GetName(), "CPanel");
    EXPECT_EQ(level->GetInventory()->GetName(), "CInventory");
    EXPECT_TRUE(Run("assert(play_field:GetLevelScreen():GetPanel():GetName() == 'CPanel')"));
}

// The script that called load_level hears of a failing "OnLoaded" (after the report), as it
// does of a level class that made no object; the screen is made and current all the same.
TEST_F(LevelScreenTest, OnLoadedErrorsReachTheScriptThatLoadedTheLevel)
{
    struct SCase
    {
        const char* what;
        const char* setup;
        const char* className;
        const char* raised;
    };
    const SCase cases[] = {
        {"a failing OnLoaded", "handlers.OnLoaded = function() error('loaded fails') end", "CLevel", "loaded fails"},
        {"no level object", "function CNoLevel() return nil end", "CNoLevel", "nil value"},
    };
    for (const SCase& c : cases) {
        Run(c.setup);
        const size_t errorsBefore = LuaErrorCount();
        ASSERT_TRUE(Run(std::string("T.ok, T.err = pcall(load_level, '") + c.className + "', 'level.lua')")) << c.what;
        EXPECT_FALSE(Get<bool>("ok")) << c.what;
        EXPECT_NE(Get<std::string>("err").find(c.raised), std::string::npos) << c.what << ": " << Get<std::string>("err");
        EXPECT_GT(LuaErrorCount(), errorsBefore) << c.what;
        auto* level = dynamic_cast<CLevelScreen*>(CGameManager::Instance()->GetCurrentScreen());
        ASSERT_NE(level, nullptr) << c.what;
        EXPECT_EQ(level->GetName(), c.className);
        Run("handlers.OnLoaded = nil");
    }
    // A script that does not catch it fails at that line.
    Run("handlers.OnLoaded = function() error('loaded fails') end");
    EXPECT_FALSE(Run("load_level('CLevel', 'level.lua') T.after = true"));
    EXPECT_TRUE(Run("assert(T.after == nil)"));
}

TEST_F(LevelScreenTest, TheRoadOfOneClick)
{
    CLevelScreen* level = FruitLevel({"apple"});
    Run("play_field:GetLevelScreen():GetTask('apple')"); // indexed
    CGameObjectBase* apple = level->GetPlayField()->GetObject("apple");
    MouseAt(100, 100);
    Press(HGEK_LBUTTON);
    Step(); // frame 1: the find
    EXPECT_EQ(Log(), (std::vector<std::string>{"1:OnObjectMouseEnter apple", "1:OnObjectMouseDown apple 1",
                                               "1:OnObjectMouseLeave apple", "1:OnObjectFound apple",
                                               "1:GetTaskTextPos task_fruit", "1:OnLastItemFound apple",
                                               "1:OnObjectMouseLeave apple"}));
    EXPECT_FALSE(level->GetPlayField()->HasObject("apple"));
    EXPECT_EQ(apple->GetParent(), nullptr); // flies on its own
    EXPECT_FLOAT_EQ(apple->GetOwnLayer(), 7.0f);
    EXPECT_FLOAT_EQ(apple->GetZ(), 215.0f);

    CAnimationEffector* flight = FlightOf(apple);
    ASSERT_NE(flight, nullptr);
    const auto& xs = flight->GetKeys(PelfroFramework::kKeyX);
    const auto& ys = flight->GetKeys(PelfroFramework::kKeyY);
    ASSERT_EQ(xs.size(), 21u);
    ASSERT_EQ(ys.size(), 21u);
    EXPECT_FLOAT_EQ(xs.front().first, 1.1f);
    EXPECT_NEAR(xs.back().first, 1.85f, 1e-4f);
    EXPECT_FLOAT_EQ(xs.front().second, 100.0f);
    EXPECT_FLOAT_EQ(ys.front().second, 100.0f);
    EXPECT_NEAR(xs.back().second, 900.0f, 0.01f);
    EXPECT_NEAR(ys.back().second, 700.0f, 0.01f);
    const auto& scales = flight->GetKeys(PelfroFramework::kKeyScale);
    ASSERT_EQ(scales.size(), 6u);
    EXPECT_FLOAT_EQ(scales[1].second, 1.5f);
    EXPECT_FLOAT_EQ(scales[5].second, 0.3f);
    EXPECT_EQ(level->GetObjectsInFlight(), 1u);

    Release(HGEK_LBUTTON);
    Step();
    EXPECT_TRUE(Contains(Log(), "2:OnObjectMouseUp nil 1"));
    ClearLog();

    // The tail at the first frame 1.1 s after the find (72 / 64 = 1.125 s).
    Steps(70); // frame 72
    EXPECT_FALSE(apple->HasParticleSystem());
    Step(); // frame 73
    EXPECT_TRUE(apple->HasParticleSystem());

    // Arrival at the first frame 1.85 s after the find (120 / 64 = 1.875 s).
    Steps(47); // frame 120
    EXPECT_FALSE(Contains(Log(), "120:OnObjectReachPanel apple"));
    Step(); // frame 121
    EXPECT_EQ(Log(), (std::vector<std::string>{"121:UpdateTaskCaption task_fruit 0 0", "121:OnObjectReachPanel apple",
                                               "121:OnAllItemsFound"}));
    EXPECT_EQ(apple->GetParent(), level->GetPlayField());
    EXPECT_EQ(level->GetObjectsInFlight(), 0u);
    EXPECT_NEAR(apple->GetX(), 900.0f, 1.0f);
    Steps(30); // the fade ends; the object stays, invisible
    EXPECT_LE(apple->GetOpacity(), 0.0f);
    EXPECT_TRUE(CEntity::IsLiveAddress(apple));
}

TEST_F(LevelScreenTest, TwoFindsHalfASecondApartEndOnce)
{
    CLevelScreen* level = FruitLevel({"apple", "pear"});
    Click(100, 100); // frames 1 and 2
    Steps(30);       // frame 32: 0.5 s after the first find
    Click(300, 100); // frame 33
    Steps(150);
    const std::vector<std::string> log = Log();
    EXPECT_FALSE(Contains(log, "1:OnLastItemFound apple"));
    EXPECT_TRUE(Contains(log, "33:OnLastItemFound pear"));
    EXPECT_TRUE(Contains(log, "121:OnObjectReachPanel apple"));
    EXPECT_TRUE(Contains(log, "121:UpdateTaskCaption task_fruit 0 1"));
    EXPECT_TRUE(Contains(log, "153:OnObjectReachPanel pear"));
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("OnAllItemsFound") != std::string::npos; }),
              1);
    EXPECT_TRUE(Contains(log, "153:OnAllItemsFound"));
    EXPECT_FALSE(level->HasTaskObjects());
    EXPECT_EQ(level->GetNTasks(), 1);
}

TEST_F(LevelScreenTest, FocusLossFreezesTheFlightAndItsActions)
{
    CLevelScreen* level = FruitLevel({"apple"});
    CGameObjectBase* apple = level->GetPlayField()->GetObject("apple");
    Click(100, 100);
    Steps(38); // frame 40
    CAnimationEffector* flight = FlightOf(apple);
    ASSERT_NE(flight, nullptr);
    const float frozenAt = flight->GetCurrentTime();
    level->OnLostFocus();
    EXPECT_TRUE(level->GetPlayField()->IsPaused());
    Steps(200);
    EXPECT_FLOAT_EQ(flight->GetCurrentTime(), frozenAt);
    EXPECT_FALSE(apple->HasParticleSystem());
    EXPECT_FALSE(Contains(Log(), std::to_string(m_frame) + ":OnAllItemsFound"));
    EXPECT_EQ(level->GetObjectsInFlight(), 1u);
    level->OnGainFocus();
    EXPECT_FALSE(level->GetPlayField()->IsPaused());
    ClearLog();
    // 39 of the 120 timer steps ran before the pause (frames 2 to 40): the arrival comes 81
    // frames after the focus came back.
    const int back = m_frame;
    Steps(80);
    EXPECT_TRUE(Log().empty()) << testing::PrintToString(Log());
    Step();
    EXPECT_EQ(Log(), (std::vector<std::string>{std::to_string(back + 81) + ":UpdateTaskCaption task_fruit 0 0",
                                               std::to_string(back + 81) + ":OnObjectReachPanel apple",
                                               std::to_string(back + 81) + ":OnAllItemsFound"}));
}

TEST_F(LevelScreenTest, TasksAreCopiesIndexedToTheLastTaskAdded)
{
    CLevelScreen* level = MakeLevel();
    ASSERT_TRUE(Run(R"(
        local level = play_field:GetLevelScreen()
        local a = CTask('task_a', 'task_as') a:AddObject('x') a:AddObject('y')
        local b = CTask('task_b', '', true) b:AddObject('y')
        level:AddTask(a) level:AddTask(b)
        a:AddObject('z') -- the level's copy does not see it
        T.z = level:IsTaskObject('z')
        T.y = level:GetTask('y'):GetTextSingular()
        T.has = level:HasTask('task_a') and level:HasTask(b) and not level:HasTask('task_A')
        local keys = {}
        for task in level:GetTasks() do keys[#keys + 1] = task:GetTextSingular() .. task:GetNumberOfObjects() end
        T.keys = table.concat(keys, ",")
        level:GetTask('x'):OnObjectFound('x') -- the level's own copy
        T.left = level:GetTask('x'):GetNumberOfObjects()
    )"));
    EXPECT_FALSE(Get<bool>("z"));
    EXPECT_EQ(Get<std::string>("y"), "task_b");
    EXPECT_TRUE(Get<bool>("has"));
    EXPECT_EQ(Get<std::string>("keys"), "task_a2,task_b1");
    EXPECT_EQ(Get<int>("left"), 1);
    EXPECT_EQ(level->GetNTasks(), 2);
    EXPECT_TRUE(level->HasTaskObjects());
}

// The level's own tasks, kept by a script after the level was deleted (a task made by the
// script stays the script's): every use of them is a script error.
TEST_F(LevelScreenTest, TasksKeptAfterTheLevelIsGoneFailAsScriptErrors)
{
    CLevelScreen* level = MakeLevel();
    ASSERT_TRUE(Run(R"(
        local level = play_field:GetLevelScreen()
        T.own = CTask('task_a') T.own:AddObject('x') level:AddTask(T.own)
        T.got = level:GetTask('x')
        for task in level:GetTasks() do T.walked = task end
        T.walk = level:GetTasks() -- an iterator kept for later
    )"));
    level->DestroySelf();
    Steps(2);
    EXPECT_FALSE(Run("play_field:GetLevelScreen():GetNTasks()"));
    const char* const uses[] = {"T.got:GetTextSingular()",
                                "T.walked:GetNumberOfObjects()",
                                "T.got:OnObjectFound('x')",
                                "T.walked:AddObject('y')",
                                "T.got:HasObject('x')",
                                "T.walked:GetNumberOfObjectsWithFindAnimationPlaying()",
                                "T.got:IsActiveObjectTask()"};
    for (const char* use : uses) {
        ASSERT_TRUE(Run(std::string("T.ok, T.error = pcall(function() ") + use + " end)"));
        EXPECT_FALSE(Get<bool>("ok")) << use;
        EXPECT_NE(Get<std::string>("error").find("the object no longer exists"), std::string::npos) << use;
    }
    EXPECT_TRUE(Run("assert(T.walk() == nil)")); // the walk ends with its level
    EXPECT_TRUE(Run("assert(T.own:GetNumberOfObjects() == 1)")); // the script's own task lives on
    Run("T.got, T.walked, T.walk, T.own, T.error = nil collectgarbage()");
}

TEST_F(LevelScreenTest, MissingLocalisationKeysPrintTheConsoleLines)
{
    StringTable::Instance().SetString("task_empty", "");
    StringTable::Instance().SetString("task_full", "Full");
    ConsoleSink::Instance().ClearKept();
    CTask("task_missing", "task_empty");
    CTask("task_full", "");
    const auto& kept = ConsoleSink::Instance().KeptLines();
    ASSERT_GE(kept.size(), 2u);
    EXPECT_EQ(kept[kept.size() - 2], "ERROR: std::string \"task_missing\" was not found in localization");
    EXPECT_EQ(kept.back(), "WARNING: std::string \"task_empty\" has empty localization");
    EXPECT_TRUE(ConsoleSink::Instance().IsShowRequested());
}

// Unknown names are script errors or Error rows; errors of the level object's methods are
// reported and the frame goes on.
TEST_F(LevelScreenTest, UnknownNamesAndScriptErrorsDoNotEndTheGame)
{
    CLevelScreen* level = FruitLevel({"apple"});
    for (const char* code : {"play_field:GetLevelScreen():GetTask('nothing')", "play_field:GetObject('nothing')",
                             "play_field:DeleteObject('nothing')"})
        EXPECT_FALSE(Run(code)) << code;
    Run("play_field:SetTool('')"); // no tool held: nothing to lower
    EXPECT_EQ(level->GetPlayField()->GetTool(), "");

    // A Panel without "panel_bottom" and failing level methods during the flight.
    level->GetPanel()->DeleteObject("panel_bottom");
    Run("handlers.OnObjectReachPanel = function() error('reach fails') end "
        "handlers.OnAllItemsFound = function() error('all fails') end "
        "handlers.OnDestroy = function() error('destroy fails') end");
    const size_t errorsBefore = LuaErrorCount();
    Click(100, 100);
    Steps(130);
    EXPECT_TRUE(Contains(Log(), "121:OnAllItemsFound"));
    EXPECT_GE(LuaErrorCount(), errorsBefore + 2);
    EXPECT_NE(LogText().find("panel_bottom"), std::string::npos);
    level->DestroySelf();
    Steps(2); // the destructor's "OnDestroy" fails and is reported
    EXPECT_FALSE(CEntity::IsLiveAddress(level));
    EXPECT_NE(LogText().find("destroy fails"), std::string::npos);
}

// A script may destroy the play field, the panel or the inventory on its own: the level
// forgets it and goes on, through focus changes and a find.
TEST_F(LevelScreenTest, AChildDestroyedByAScriptIsForgotten)
{
    const struct
    {
        const char* name;
        const char* code;
    } cases[] = {
        {"panel", "play_field:GetLevelScreen():GetPanel():Destroy()"},
        {"inventory", "play_field:GetLevelScreen():GetInventory():Destroy()"},
        {"play field", "play_field:Destroy()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLevelScreen* level = FruitLevel({"apple"});
        CGameObjectBase* apple = level->GetPlayField()->GetObject("apple");
        ASSERT_TRUE(Run(c.code));
        Steps(2);
        level->OnLostFocus();
        level->OnGainFocus();
        if (level->GetPlayField())
            level->OnObjectFound(apple);
        Steps(130);
        EXPECT_TRUE(level->GetPanel() || std::string(c.name) == "panel");
        EXPECT_TRUE(level->GetInventory() || std::string(c.name) == "inventory");
        EXPECT_TRUE(level->GetPlayField() || std::string(c.name) == "play field");
        level->DestroySelf();
        Steps(2);
    }
}

// A level screen a script constructs belongs to the entity manager: kept by the script after
// it is deleted, every use, also as an argument of a base class, is a script error.
TEST_F(LevelScreenTest, AConstructedLevelKeptAfterItIsDeletedIsAScriptError)
{
    FruitLevel({"apple"});
    ASSERT_TRUE(Run("T.own = CLevelScreen('CLevel', 'level.lua')"));
    ASSERT_TRUE(Run("T.own:Destroy()"));
    Steps(2);
    for (const char* use : {"SetFocusTo(T.own)", "ReleaseFocus(T.own)", "T.own:GetName()", "T.own:GetPanel()"})
        EXPECT_FALSE(Run(use)) << use;
    Steps(2);
}

} // namespace
