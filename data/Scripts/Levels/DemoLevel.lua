-- The demo's hidden-object scene: twelve objects on a painted background and three tasks
-- on the panel. A left click on a task object finds it; the key, once found, goes into the
-- inventory and opens the box. H asks for a hint, Escape goes back to the menu. Finds and
-- the key are kept in the player's progress (data/Scripts/DemoLevel.lua): what was found
-- before is neither in the scene nor in the tasks. When all is found, a caption, then the menu.

local tex = "data\\Textures\\Level\\"
local font = "data\\Fonts\\DemoFont.fnt"

local function Place(name, file, x, y, z, angle, scale)
    return play_field:CreateObject(name, CreateAnimationByTextureName(tex .. file .. ".png"), x, y, z, angle or 0,
                                   scale or 1, scale or 1)
end

local background = Place("Background", "Background", 512, 384, 0)
play_field:IgnoreOnTestPoint("Background")

local shapes = {
    {"Ball1", "Ball", 150, 200}, {"Ball2", "Ball", 820, 520}, {"Ring1", "Ring", 420, 150},
    {"Ring2", "Ring", 650, 420}, {"Star1", "Star", 300, 480}, {"Star2", "Star", 900, 180},
    {"Gem1", "Gem", 560, 260}, {"Heart1", "Heart", 220, 600}, {"Moon1", "Moon", 720, 120},
    {"Leaf1", "Leaf", 480, 560}, {"Shell1", "Shell", 100, 420}, {"Cross1", "Cross", 360, 320},
    {"Pyramid1", "Pyramid", 760, 300},
}
for i, s in ipairs(shapes) do
    if not DemoLevelIsFound(s[1]) then
        Place(s[1], s[2], s[3], s[4], 1 + i, (i * 37) % 60 - 30, 0.8 + (i % 3) * 0.15)
    end
end
local boxFound = DemoLevelIsFound("Box")
-- Once the box is open the key has done its work.
local keyFound = boxFound or DemoLevelHasTool("Key")
if not boxFound then
    local key = Place("Key", "Key", 600, 620, 30, 20, 0.8)
    if keyFound then
        -- Picked up before: in the inventory again.
        key:Hide()
        play_field:OnToolFound("Key", key, nil)
    end
    Place("Box", "Box", 880, 360, 31, 0, 1.1)
end

local level = play_field:GetLevelScreen()
-- A task lists only what is still to find.
local function Task(singular, plural, active, names)
    local task = CTask(singular, plural, active)
    for _, name in ipairs(names) do
        if not DemoLevelIsFound(name) then task:AddObject(name) end
    end
    level:AddTask(task)
end
Task("TASK_BALL", "TASK_BALLS", false, {"Ball1", "Ball2"})
Task("TASK_STAR", "TASK_STARS", false, {"Star1", "Star2", "Ring1", "Ring2"})
Task("TASK_BOX", "", true, {"Box"})

local hintKeyDown = false
local escapeDown = false
local leaving = false

-- Back to the menu (once): the menu's ShowMainMenu destroys the level.
local function Leave()
    if leaving then return end
    leaving = true
    ShowMainMenu(level)
end

-- The end: "Level complete" over the scene, then the menu.
local function Complete()
    local caption = CreateTextEntityWOLocalization(font, "Level complete")
    caption:SetName("LevelComplete")
    caption:AttachTo(level)
    caption:SetXY(512, 360)
    caption:SetLayer(40)
    caption:SetTextAlignment(2)
    caption:SetColor("FFFFE9A0")
    caption:SetScale(1.6)
    TimerDoString("LeaveDemoLevel()", 2, level:GetTimer())
end
function LeaveDemoLevel() Leave() end

function CDemoLevel(className)
    local o = {}
    function o:OnLoaded() Log("The demo level is loaded") end
    function o:OnMouseMove(lx, ly, x, y) end
    function o:OnObjectMouseEnter(object) end
    function o:OnObjectMouseLeave(object) end
    function o:OnUpdateCursorOverObject(object) end
    function o:OnObjectMouseUp(object, button) end
    function o:OnUpdate(dt)
        local down = Input_GetKeyState(72) -- H
        if down and not hintKeyDown then play_field:Hint() end
        hintKeyDown = down
        local escape = Input_GetKeyState(27)
        if escape and not escapeDown then Leave() end
        escapeDown = escape
    end
    function o:OnObjectMouseDown(object, button)
        local name = object:GetName()
        if button ~= 1 then return end
        if name == "Key" then
            keyFound = true
            DemoLevelRecordTool("Key")
            object:Hide()
            play_field:OnToolFound("Key", object, nil)
        elseif level:IsTaskObject(name) and not level:GetTask(name):IsActiveObjectTask() then
            play_field:OnObjectFound(object)
        end
    end
    function o:OnToolApply(tool, object)
        if tool == "Key" and object and object:GetName() == "Box" then
            play_field:SetTool("")
            -- The key stays in the lock.
            local icon = level:GetInventory():GetAssociatedLuaObject():GetToolObject("Key")
            if icon then icon:Hide() end
            play_field:OnObjectFound(object)
        end
    end
    function o:OnSetTool(tool) end
    function o:OnToolFound(object) end
    function o:OnObjectFound(object)
        DemoLevelRecordFound(object:GetName())
        PlaySound("DemoClick")
    end
    function o:OnLastItemFound(name) DemoLevelRecordComplete() end
    function o:OnObjectReachPanel(object) end
    function o:OnAllItemsFound()
        Log("Every object of the demo level was found")
        Complete()
    end
    function o:OnButtonPress(name) end
    function o:OnDestroy() end
    return o
end

-- While the key is still lying in the scene, hints point at it rather than at the box.
function GetAdditionalHintObjects(list)
    if not keyFound then list:push_back("Box") end
end

function PlayHintComposition(x, y, z)
    local ring = CreateSpriteEntity()
    ring:SetSprite(tex .. "Ring.png")
    ring:SetXY(x, y)
    ring:SetZ(z)
    ring:SetLayer(15)
    ring:SetScale(2)
    hint_ring = ring
    TimerDoString("if hint_ring then hint_ring:Destroy() hint_ring = nil end", 1.5, nil)
end
