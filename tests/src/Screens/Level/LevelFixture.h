/*
 * Drives a whole level from C++ and reads back what its scripts were told. SetUp writes the three
 * scripts and then defines the Lua globals they use, which must exist before MakeLevel, since
 * loading a level already calls back into them. A test gives a callback behaviour by putting a
 * function in the Lua table "handlers", moves time with Step or Click, and compares Log with the
 * expected lines.
 */
#pragma once
// A level on the GUI fixture: test versions of the Panel and Inventory scripts (callbacks
// they do not define do nothing) and a level script whose every callback appends
// "frame:text" to the Lua list "log". The frame runs
// at a fixed dt of 1/64; the kit's random numbers are their lower bounds.

#include "src/Screens/Level/LevelScreen.h"
#include "src/Screens/Level/PlayField/PlayField.h"
#include "src/Screens/Level/ScriptedGameScreen.h"
#include "src/Base/GameManager/GameManager.h"
#include "Quarnel/Core/Script/ConsoleSink.h"
#include "Quarnel/Saving/StringTable.h"

#include "Quarnel/GUI/GameObjectBase.h"

#include "../../../Quarnel/GUI/GameObjectFixture.h"

#include <string>
#include <vector>

class LevelTest : public GameObjectTest
{
protected:
    // A power of two, so summed frame times stay exact: 72 steps are 1.125 s with no rounding.
    static constexpr float kDt = 1.0f / 64.0f;

    void SetUp() override
    {
        GameObjectTest::SetUp();
        m_guiKit.delta = kDt;
        m_work.Write("data/Scripts/Screens/Panel.lua", R"(
function CPanel(name, screen)
    local o = {screen = screen}
    function o:FillTaskList() L("FillTaskList") end
    function o:GetTaskTextPos(key) L("GetTaskTextPos " .. key) return Vector(900, 700) end
    function o:UpdateTaskCaption(task)
        L("UpdateTaskCaption " .. task:GetTextSingular() .. " " .. task:GetNumberOfObjects() .. " " ..
          task:GetNumberOfObjectsWithFindAnimationPlaying())
    end
    function o:OnObjectMouseDown(object) L(self.screen:GetName() .. " OnObjectMouseDown " .. object:GetName()) end
    return setmetatable(o, quiet_screen)
end)");
        // GetToolObject gives nil for a tool that AddTool never received; of the two entities
        // passed, only the first is kept.
        m_work.Write("data/Scripts/Screens/Inventory.lua", R"(
function CInventory(name, screen)
    local o = {screen = screen, tools = {}}
    function o:GetToolObject(tool) return self.tools[tool] end
    function o:AddTool(tool, a, b) L("AddTool " .. tool) self.tools[tool] = a end
    function o:OnObjectMouseDown(object) L(self.screen:GetName() .. " OnObjectMouseDown " .. object:GetName()) end
    return setmetatable(o, quiet_screen)
end)");
        // The __index function answers to any method name, so no callback is ever missing. The
        // line is logged before the handler runs, so a failing handler still leaves its trace, and
        // quiet methods skip only the logging. Counting with select keeps nil arguments: a release
        // over nothing in frame 2 gives "2:OnObjectMouseUp nil 1".
        m_work.Write("level.lua", R"(
local quiet = {OnMouseMove = 1, OnUpdate = 1, OnUpdateCursorOverObject = 1}
local function name(v) if v == nil then return "nil" end if type(v) == "userdata" then return v:GetName() end return tostring(v) end
function CLevel(class)
    local o = {}
    setmetatable(o, {__index = function(t, method)
        return function(self, ...)
            if not quiet[method] then
                local parts = {method}
                for i = 1, select("#", ...) do parts[#parts + 1] = name((select(i, ...))) end
                L(table.concat(parts, " "))
            end
            if handlers[method] then return handlers[method](...) end
        end
    end})
    return o
end)");
        // L looks up log and frame at each call, so both can be replaced between frames.
        Run(R"(
quiet_screen = {__index = function() return function() end end}
log = {} frame = 0 handlers = {}
function L(text) log[#log + 1] = frame .. ":" .. text end)");
    }
    void TearDown() override
    {
        Run("log = nil handlers = nil quiet_screen = nil");
        GameObjectTest::TearDown();
    }

    CLevelScreen* MakeLevel()
    {
        CLevelScreen* level = LoadLevel("CLevel", "level.lua");
        // The flight lifts found objects to this layer.
        Quarnel::CGameObjectBase* bottom =
            level->GetPanel()->CreateObject("panel_bottom", Opaque("bottom.png", 4, 4), 2000, 2000, 0, 0, 1, 1);
        bottom->SetLayer(7.0f);
        return level;
    }
    // An opaque square object of side 20 centred at (x, y).
    Quarnel::CGameObjectBase* Add(CLevelScreen* level, const std::string& name, float x, float y, float z = 0)
    {
        return level->GetPlayField()->CreateObject(name, Opaque(name + ".png", 20, 20), x, y, z, 0, 1, 1);
    }
    void Step()
    {
        ++m_frame;
        // Set before the frame runs, so callbacks of the first step read "1:"; a bare Frame() logs
        // under the previous number.
        Run("frame = " + std::to_string(m_frame));
        Frame();
        EndInputFrame();
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            Step();
    }
    std::vector<std::string> Log()
    {
        std::vector<std::string> lines;
        // L() is the fixture's Lua state here, not the script function L.
        luabind::object log = luabind::globals(L())["log"];
        for (luabind::iterator it(log), end; it != end; ++it)
            lines.push_back(luabind::object_cast<std::string>(*it));
        return lines;
    }
    void ClearLog() { Run("log = {}"); }
    // Takes two frames: from frame 0 the press is logged in 1 and the release in 2.
    void Click(float x, float y)
    {
        MouseAt(x, y);
        Press(HGEK_LBUTTON);
        Step();
        Release(HGEK_LBUTTON);
        Step();
    }

    int m_frame = 0;
};
