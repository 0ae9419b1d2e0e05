// Scripted screens: the Lua object made from the class, and every callback it receives
// (updates, the mouse over the screen's objects, focus, buttons, list boxes, the farewell),
// with script errors reported as Error rows and never ending the update or the frame.
#include "src/Screens/Level/ScriptedGameScreen.h"

#include "Quarnel/GUI/GameObjectBase.h"

#include "../../../Quarnel/Core/EngineFixture.h"
#include "../../../Quarnel/GUI/GameObjectFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using PelfroFramework::CEntity;
using Quarnel::CGameObjectBase;

// Every callback logs itself into T.calls; the constructor's arguments land in T.made.
const char kProbeScript[] = R"(
ProbeMethods = {}
function Probe(name, screen)
    T.made = {name = name, screen = screen}
    local object = setmetatable({}, {__index = ProbeMethods})
    T.instances = setmetatable({object}, {__mode = "v"})
    return object
end
local function Log(text) if T then table.insert(T.calls, text) end end
function ProbeMethods:OnUpdate(dt) Log("OnUpdate " .. dt) end
function ProbeMethods:OnObjectMouseEnter(o) Log("Enter " .. o:GetName()) end
function ProbeMethods:OnObjectMouseLeave(o) Log("Leave " .. o:GetName()) end
function ProbeMethods:OnObjectMouseDown(o) Log("Down " .. o:GetName()) end
function ProbeMethods:OnObjectMouseUp(o) Log("Up " .. o:GetName()) end
function ProbeMethods:OnGainFocus() Log("OnGainFocus") end
function ProbeMethods:OnLostFocus() Log("OnLostFocus") end
function ProbeMethods:OnButtonPress(n) Log("OnButtonPress " .. n) end
function ProbeMethods:OnButtonDepress(n) Log("OnButtonDepress " .. n) end
function ProbeMethods:OnButtonMouseEnter(n) Log("OnButtonMouseEnter " .. n) end
function ProbeMethods:OnButtonMouseLeave(n) Log("OnButtonMouseLeave " .. n) end
function ProbeMethods:OnListboxClicked(n, marker) Log("OnListboxClicked " .. n .. " " .. marker) end
function ProbeMethods:OnBeforeDestroy() Log("OnBeforeDestroy") end

-- No OnUpdate; its mouse entry raises an error.
BrokenMethods = {}
function Broken(name, screen)
    return setmetatable({}, {__index = BrokenMethods})
end
function BrokenMethods:OnObjectMouseEnter(o) error("entered " .. o:GetName()) end
function BrokenMethods:OnObjectMouseDown(o) Log("Down " .. o:GetName()) end
function BrokenMethods:OnBeforeDestroy() end
)";

// The GUI fixture (mouse and buttons the test sets) with the game's script table.
class ScriptedGameScreenTest : public GameObjectTest
{
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        m_work.Write("Probe.lua", kProbeScript);
        Run("T.calls = {}");
    }

    // The callbacks logged since the last call.
    std::vector<std::string> Calls()
    {
        std::vector<std::string> calls;
        for (luabind::iterator at(TValue("calls")), end; at != end; ++at)
            calls.push_back(luabind::object_cast<std::string>(*at));
        Run("T.calls = {}");
        return calls;
    }
    // The script host's reports: Error rows, a repeated one counted as often as it came.
    size_t ReportedErrors() const
    {
        size_t count = 0;
        for (const std::string& row : LogRows(m_save.Path() + "/Log.html")) {
            if (row.rfind("Error: <strong>Lua error:</strong>", 0) != 0)
                continue;
            const size_t open = row.rfind(" (");
            const bool repeated =
                open != std::string::npos && row.size() > 7 && row.compare(row.size() - 7, 7, " times)") == 0;
            count += repeated ? std::stoul(row.substr(open + 2)) : 1;
        }
        return count;
    }

    CScriptedGameScreen* Make(const std::string& className = "Probe")
    {
        return new CScriptedGameScreen("Probe.lua", className); // owned by the entity manager
    }
    // A 4 x 4 opaque object centred at (x, 10).
    CGameObjectBase* Object(CScriptedGameScreen* screen, const std::string& name, float x, float z)
    {
        return screen->CreateObject(name, Opaque(name + ".png", 4, 4), x, 10, z, 0, 1, 1);
    }
    // One update of the screen with that button event in the kit's frame.
    void UpdateWith(CScriptedGameScreen* screen, std::set<int>* event, int key)
    {
        event->insert(key);
        screen->Update(0.5f);
        event->clear();
    }

    typedef std::vector<std::string> Log;
};

TEST_F(ScriptedGameScreenTest, ConstructionMakesTheLuaObjectFromTheClassAndTheScreen)
{
    CScriptedGameScreen* screen = Make();
    EXPECT_EQ(screen->GetName(), "Probe");
    EXPECT_TRUE(screen->IsRegistered());
    EXPECT_EQ(luabind::object_cast<std::string>(TValue("made")["name"]), "Probe");
    EXPECT_EQ(luabind::object_cast<CScriptedGameScreen*>(TValue("made")["screen"]), screen);
    EXPECT_EQ(screen->GetAssociatedLuaObject(), TValue("instances")[1]);

    // The script's side: the factory, the accessors and the same Lua object.
    ASSERT_TRUE(Run("T.s = CreateScriptedScreen('Probe.lua', 'Probe')\n"
                    "T.same = T.s:GetAssociatedLuaObject() == T.instances[1]\n"
                    "T.names = T.s:GetScriptFileName() .. '|' .. T.s:GetScreenClassName()\n"
                    "T.none = T.s:GetObjectUnderMouse() == nil"));
    auto* made = luabind::object_cast<CScriptedGameScreen*>(TValue("s"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsRegistered());
    EXPECT_TRUE(luabind::object_cast<bool>(TValue("same")));
    EXPECT_EQ(luabind::object_cast<std::string>(TValue("names")), "Probe.lua|Probe");
    EXPECT_TRUE(luabind::object_cast<bool>(TValue("none")));
    EXPECT_EQ(ReportedErrors(), 0u);
}

TEST_F(ScriptedGameScreenTest, MouseIsTestedAgainOnlyWhenItMovesAndOnlyTheLeftButtonIsForwarded)
{
    CScriptedGameScreen* screen = Make();
    CGameObjectBase* low = Object(screen, "low", 10, 0);
    CGameObjectBase* high = Object(screen, "high", 11, 1);

    MouseAt(9.5f, 10); // over both: the higher one
    screen->Update(0.25f);
    EXPECT_EQ(Calls(), (Log{"OnUpdate 0.25", "Enter high"}));
    EXPECT_EQ(screen->GetObjectUnderMouse(), high);

    // Hidden and faded under a still mouse: it stays the object under the mouse, and the
    // buttons still reach it; the right one does not.
    high->SetVisible(false);
    low->SetOpacity(0);
    UpdateWith(screen, &m_guiKit.down, HGEK_LBUTTON);
    UpdateWith(screen, &m_guiKit.down, HGEK_RBUTTON);
    UpdateWith(screen, &m_guiKit.up, HGEK_RBUTTON);
    UpdateWith(screen, &m_guiKit.up, HGEK_LBUTTON);
    EXPECT_EQ(Calls(), (Log{"OnUpdate 0.5", "Down high", "OnUpdate 0.5", "OnUpdate 0.5", "OnUpdate 0.5", "Up high"}));

    // The next movement tests again: neither counts now.
    MouseAt(9.75f, 10);
    screen->Update(0.5f);
    EXPECT_EQ(Calls(), (Log{"OnUpdate 0.5", "Leave high"}));
    EXPECT_EQ(screen->GetObjectUnderMouse(), nullptr);

    high->SetVisible(true);
    low->SetOpacity(1);
    screen->IgnoreOnTestPoint("high");
    screen->Update(0.5f); // still: nothing found
    MouseAt(9.5f, 10);
    screen->Update(0.5f);
    MouseAt(12.5f, 10); // over the ignored one only
    UpdateWith(screen, &m_guiKit.down, HGEK_LBUTTON);
    EXPECT_EQ(Calls(), (Log{"OnUpdate 0.5", "OnUpdate 0.5", "Enter low", "OnUpdate 0.5", "Leave low"}));
}

TEST_F(ScriptedGameScreenTest, HighestScreenZWinsAndTheFirstListedAmongEquals)
{
    struct SCase
    {
        const char* name;
        float firstZ, secondZ;
        const char* expected;
    };
    const SCase cases[] = {
        {"first higher", 2, 1, "a"}, {"second higher", 1, 2, "b"}, {"equal", 1, 1, "a"}, {"below zero", -2, -1, "b"}};
    for (const SCase& c : cases) {
        CScriptedGameScreen* screen = Make();
        Object(screen, "a", 10, c.firstZ);
        Object(screen, "b", 11, c.secondZ);
        CGameObjectBase* found = screen->FindObjectUnderMouse(10.5f, 10);
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->GetName(), c.expected) << c.name;
        EXPECT_EQ(screen->FindObjectUnderMouse(20, 10), nullptr) << c.name;
        screen->Destroy();
    }
}

TEST_F(ScriptedGameScreenTest, FocusButtonsAndListBoxesReachTheLuaObject)
{
    CScriptedGameScreen* screen = Make();
    PelfroFramework::CEntity* entity = screen;
    PelfroFramework::CButtonListener* buttons = screen;
    PelfroFramework::CListboxListener* lists = screen;
    entity->OnGainFocus();
    EXPECT_TRUE(screen->HasFocus());
    buttons->ButtonPressed("Play");
    buttons->ButtonDepressed("Play");
    buttons->ButtonMouseEnter("Quit");
    buttons->ButtonMouseLeave("Quit");
    lists->ListboxClicked("Players", "11111");
    screen->ButtonPress("Back");
    entity->OnLostFocus();
    EXPECT_FALSE(screen->HasFocus());
    EXPECT_EQ(Calls(),
              (Log{"OnGainFocus", "OnButtonPress Play", "OnButtonDepress Play", "OnButtonMouseEnter Quit",
                   "OnButtonMouseLeave Quit", "OnListboxClicked Players 11111", "OnButtonPress Back", "OnLostFocus"}));
    // The screen's own forms, not the screens' global functions.
    EXPECT_EQ(ReportedErrors(), 0u);
}

TEST_F(ScriptedGameScreenTest, ScriptErrorsAreReportedAndTheUpdateAndFrameGoOn)
{
    CScriptedGameScreen* broken = Make("Broken");
    Object(broken, "o", 10, 0);
    MouseAt(10, 10);
    // Missing OnUpdate, then the failing mouse entry; the press after them still arrives.
    UpdateWith(broken, &m_guiKit.down, HGEK_LBUTTON);
    EXPECT_EQ(ReportedErrors(), 2u);
    EXPECT_EQ(Calls(), (Log{"Down o"}));

    // In the manager's frames the broken screen reports every frame and the other one
    // is updated all the same.
    CScriptedGameScreen* probe = Make();
    Frame(); // both join the manager's list
    Frame();
    Frame();
    EXPECT_EQ(ReportedErrors(), 4u);
    const Log calls = Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.rfind("OnUpdate ", 0) == 0; }),
              2);
    EXPECT_TRUE(CEntity::IsLiveAddress(probe));

    // A class that names no global: no object, and each callback is one more error.
    CScriptedGameScreen* nameless = Make("NoSuchClass");
    const size_t afterMaking = ReportedErrors();
    EXPECT_EQ(afterMaking, 5u);
    EXPECT_EQ(luabind::type(nameless->GetAssociatedLuaObject()), LUA_TNIL);
    nameless->Update(0.5f);
    nameless->ButtonPressed("x");
    EXPECT_EQ(ReportedErrors(), afterMaking + 2);
}

TEST_F(ScriptedGameScreenTest, DeletionSaysFarewellAndCollectsTheLuaObjectAtOnce)
{
    CScriptedGameScreen* screen = Make();
    Run("T.screen = nil T.made = nil");
    screen->Destroy();
    Frame();
    Frame();
    EXPECT_FALSE(CEntity::IsLiveAddress(screen));
    EXPECT_EQ(Calls(), (Log{"OnBeforeDestroy"}));
    // Only the screen held the instance; the collections in its destructor took it.
    ASSERT_TRUE(Run("T.left = #T.instances"));
    EXPECT_EQ(luabind::object_cast<int>(TValue("left")), 0);
    EXPECT_EQ(ReportedErrors(), 0u);
}

TEST_F(ScriptedGameScreenTest, AnObjectDeletedUnderAStillMouseIsNoLongerUnderIt)
{
    CScriptedGameScreen* screen = Make();
    CGameObjectBase* object = Object(screen, "o", 10, 0);
    MouseAt(10, 10);
    screen->Update(0.5f);
    ASSERT_EQ(screen->GetObjectUnderMouse(), object);
    object->Destroy();
    Frame();
    Frame();
    ASSERT_FALSE(CEntity::IsLiveAddress(object));
    Calls();
    UpdateWith(screen, &m_guiKit.down, HGEK_LBUTTON);
    EXPECT_EQ(screen->GetObjectUnderMouse(), nullptr);
    EXPECT_EQ(Calls(), (Log{"OnUpdate 0.5"}));
    EXPECT_EQ(ReportedErrors(), 0u);
}

// The leave callback comes first, then the enter callback; inside both the screen still
// names the old object as the one under the mouse, and the new one only afterwards.
TEST_F(ScriptedGameScreenTest, MouseLeaveThenEnterBothSeeTheOldObjectUnderTheMouse)
{
    m_work.Write("Asker.lua", R"(
AskerMethods = {}
function Asker(name, screen) return setmetatable({screen = screen}, {__index = AskerMethods}) end
local function Under(self)
    local o = self.screen:GetObjectUnderMouse()
    return o and o:GetName() or "nil"
end
function AskerMethods:OnUpdate() end
function AskerMethods:OnObjectMouseEnter(o) table.insert(T.calls, "Enter " .. o:GetName() .. " under " .. Under(self)) end
function AskerMethods:OnObjectMouseLeave(o) table.insert(T.calls, "Leave " .. o:GetName() .. " under " .. Under(self)) end
function AskerMethods:OnBeforeDestroy() end
)");
    auto* screen = new CScriptedGameScreen("Asker.lua", "Asker"); // owned by the entity manager
    Object(screen, "a", 10, 0);
    Object(screen, "b", 30, 0);
    struct SMove
    {
        float x;
        Log calls;
        const char* after; // under the mouse once the update is over
    };
    const SMove moves[] = {
        {10, {"Enter a under nil"}, "a"},
        {30, {"Leave a under a", "Enter b under a"}, "b"},
        {60, {"Leave b under b"}, ""},
    };
    for (const SMove& move : moves) {
        MouseAt(move.x, 10);
        screen->Update(0.5f);
        EXPECT_EQ(Calls(), move.calls) << move.x;
        CGameObjectBase* under = screen->GetObjectUnderMouse();
        EXPECT_EQ(under ? under->GetName() : "", move.after) << move.x;
    }
    EXPECT_EQ(ReportedErrors(), 0u);
}

} // namespace
