-- The demo's hidden-object scene: a study at dusk with things lying about, some of them asked
-- for on the panel. Most lie partly under others or behind the room's foreground (the curtain,
-- the armchair, the fern). A left click on an asked-for thing finds it; the key, once found,
-- goes into the inventory and opens the box. H asks for a hint, Escape goes back to the menu.
-- Finds and the key are kept in the player's progress (data/Scripts/DemoLevel.lua): what was
-- found before is neither in the scene nor in the tasks. When all is found the level ends
-- with a plaque, a shower of glints and a chime, then the menu.

local tex = "data\\Textures\\Level\\"
local effects = "data\\Textures\\LevelEffects\\"
local font = "data\\Fonts\\DemoFont.fnt"

local function Place(name, file, x, y, z, angle, scale)
    return play_field:CreateObject(name, CreateAnimationByTextureName(tex .. file .. ".png"), x, y, z, angle or 0,
                                   scale or 1, scale or 1)
end

play_field:CreateObject("Background", CreateAnimationByTextureName(tex .. "Background.jpg"), 512, 384, 0, 0, 1, 1)
play_field:IgnoreOnTestPoint("Background")

-- {name, picture, x, y, z, angle, scale, opacity}. The asked-for things first; a higher z lies
-- on top. Things in the room's darker corners let more of its darkness through.
local things = {
    {"Coin1", "Coin", 585, 566, 20, 0, 0.26, 0.75},
    {"Coin2", "Coin", 400, 273, 20, 0, 0.28, 0.7},
    {"Coin3", "Coin", 421, 576, 20, 25, 0.34, 0.7},
    {"Feather1", "Feather", 690, 386, 20, -60, 0.55, 0.75},
    {"Feather2", "Feather", 146, 540, 20, 35, 0.5, 0.6},
    {"Button1", "Button", 470, 628, 20, 0, 0.27, 0.7},
    {"Button2", "Button", 322, 423, 20, 0, 0.26, 0.65},
    {"Button3", "Button", 205, 474, 20, 0, 0.24, 0.6},
    {"Cup1", "Cup", 602, 374, 20, 0, 0.42, 0.8},
    {"Candle1", "Candle", 450, 192, 20, 0, 0.42, 0.75},
    {"Scissors1", "Scissors", 824, 606, 20, 40, 0.5, 0.65},
    -- What is not asked for.
    {"Book1", "Book", 560, 384, 30, 0, 0.5, 0.8},
    {"Book2", "Book", 392, 258, 30, 78, 0.45, 0.8},
    {"Book3", "Book", 214, 664, 30, 28, 0.6, 0.8},
    {"Bottle1", "Bottle", 726, 362, 30, 0, 0.5, 0.8},
    {"Bottle2", "Bottle", 128, 452, 30, -12, 0.45, 0.8},
    {"Leaf1", "Leaf", 640, 662, 30, 30, 0.4, 0.8},
    {"Leaf2", "Leaf", 760, 522, 30, -20, 0.45, 0.8},
    {"Leaf3", "Leaf", 262, 500, 30, 70, 0.35, 0.8},
    {"Spoon1", "Spoon", 540, 602, 30, 40, 0.45, 0.8},
    {"Spoon2", "Spoon", 628, 392, 30, -80, 0.4, 0.8},
    {"Pencil1", "Pencil", 690, 474, 30, 10, 0.45, 0.8},
    {"Pencil2", "Pencil", 350, 200, 30, 60, 0.35, 0.8},
    {"Glasses1", "Glasses", 662, 388, 30, 0, 0.45, 0.8},
    {"Glasses2", "Glasses", 902, 562, 30, 15, 0.45, 0.8},
    {"Bell1", "Bell", 300, 198, 30, 0, 0.33, 0.8},
    {"Bell2", "Bell", 842, 470, 30, -10, 0.36, 0.8},
    {"Acorn1", "Acorn", 240, 642, 30, 0, 0.3, 0.8},
    {"Acorn2", "Acorn", 884, 652, 30, 20, 0.3, 0.8},
    {"Pear1", "Pear", 762, 382, 30, 0, 0.4, 0.8},
    {"Shell1", "Shell", 432, 420, 30, 0, 0.35, 0.8},
    {"Shell2", "Shell", 560, 522, 30, 20, 0.35, 0.8},
    {"Thimble1", "Thimble", 421, 276, 30, 0, 0.28, 0.8},
    {"Thimble2", "Thimble", 600, 472, 30, 0, 0.3, 0.8},
    {"Horseshoe1", "Horseshoe", 190, 602, 30, 10, 0.5, 0.8},
    {"Mushroom1", "Mushroom", 982, 472, 30, 0, 0.4, 0.8},
    {"Mushroom2", "Mushroom", 122, 652, 30, -15, 0.4, 0.8},
    {"Envelope1", "Envelope", 500, 562, 30, 15, 0.5, 0.8},
    {"Envelope2", "Envelope", 655, 360, 30, -5, 0.35, 0.8},
    {"Spool1", "Spool", 590, 358, 30, 0, 0.35, 0.8},
    {"Spool2", "Spool", 280, 420, 30, 0, 0.3, 0.8},
    {"Watch1", "Watch", 700, 622, 30, 0, 0.4, 0.8},
    {"Leaf4", "Leaf", 156, 606, 30, -40, 0.4, 0.6},
    {"Leaf5", "Leaf", 610, 548, 35, 110, 0.3, 0.7},
    {"Envelope3", "Envelope", 420, 410, 30, 8, 0.3, 0.7},
    {"Book4", "Book", 520, 470, 30, -8, 0.45, 0.8},
    {"Shell3", "Shell", 706, 372, 25, -30, 0.3, 0.75},
    {"Acorn3", "Acorn", 455, 622, 35, -30, 0.28, 0.7},
    {"Bell3", "Bell", 588, 392, 35, 0, 0.3, 0.8},
    {"Pencil3", "Pencil", 395, 585, 35, -70, 0.4, 0.75},
    {"Spool3", "Spool", 445, 198, 35, 90, 0.28, 0.7},
    {"Watch2", "Watch", 196, 482, 35, 20, 0.3, 0.6},
}
for _, t in ipairs(things) do
    if not DemoLevelIsFound(t[1]) then Place(t[1], t[2], t[3], t[4], t[5], t[6], t[7]):SetOpacity(t[8]) end
end

local boxFound = DemoLevelIsFound("Box")
-- Once the box is open the key has done its work.
local keyFound = boxFound or DemoLevelHasTool("Key")
if not boxFound then
    local key = Place("Key", "Key", 478, 464, 25, 80, 0.34)
    key:SetOpacity(0.7)
    if keyFound then
        -- Picked up before: in the inventory again.
        key:Hide()
        play_field:OnToolFound("Key", key, nil)
    end
    Place("Box", "Box", 862, 498, 25, 0, 0.6)
end

-- The room's foreground lies over everything; where it covers a thing, that part cannot be
-- clicked.
Place("Foreground", "Foreground", 512, 384, 100)

local level = play_field:GetLevelScreen()
-- A task lists only what is still to find.
local function Task(singular, plural, active, names)
    local task = CTask(singular, plural, active)
    for _, name in ipairs(names) do
        if not DemoLevelIsFound(name) then task:AddObject(name) end
    end
    level:AddTask(task)
end
Task("TASK_COIN", "TASK_COINS", false, {"Coin1", "Coin2", "Coin3"})
Task("TASK_FEATHER", "TASK_FEATHERS", false, {"Feather1", "Feather2"})
Task("TASK_BUTTON", "TASK_BUTTONS", false, {"Button1", "Button2", "Button3"})
Task("TASK_CUP", "", false, {"Cup1"})
Task("TASK_CANDLE", "", false, {"Candle1"})
Task("TASK_SCISSORS", "", false, {"Scissors1"})
Task("TASK_BOX", "", true, {"Box"})

local hintKeyDown = false
local escapeDown = false
local leaving = false
local ended = false

local function Cursor(name) APP:SetCustomCursor(name) end

-- Back to the menu (once): the menu's ShowMainMenu destroys the level.
local function Leave()
    if leaving then return end
    leaving = true
    Cursor("CursorDefault")
    ShowMainMenu(level)
end
function LeaveDemoLevel() Leave() end

-- A thing a click does something with: an asked-for thing that a click finds, the key, and
-- the box once the key is in hand.
local function Findable(object)
    if not object or ended then return false end
    local name = object:GetName()
    if name == "Key" then return true end
    if not level:IsTaskObject(name) then return false end
    if level:GetTask(name):IsActiveObjectTask() then return play_field:GetTool() == "Key" end
    return true
end

-- The hint: the locked box is no target while its key still lies in the scene; when nothing
-- else is left, GetAdditionalHintObjects names the key instead.
local function Hint()
    local locked = not keyFound and play_field:HasObject("Box")
    if locked then play_field:IgnoreOnTestPoint("Box") end
    -- Protected, so a fault in the hint cannot leave the box out of reach of the mouse.
    local ok, fault = pcall(function() play_field:Hint() end)
    if locked then play_field:DoNotIgnoreOnTestPoint("Box") end
    if not ok then Log("The hint failed: " .. tostring(fault)) end
end

-- An effector on an element: keys of one track given as {time, value, time, value, ...}.
local function Keys(effector, track, keys)
    for i = 1, #keys, 2 do effector:SetKey(track, keys[i], keys[i + 1]) end
end

local function Element(sequence, folder, file, hotX, hotY)
    local e = CreateCompositionElement(folder .. file .. ".png")
    e:SetHotSpot(hotX, hotY)
    sequence:AddElement(e)
    e:AttachTo(sequence)
    return e
end

-- The end: the room dims, a plaque swings in under "Level complete", glints burst from it
-- and a chime plays; then the room goes dark and the menu returns.
local kEnding = 5.0
local function Complete()
    ended = true
    Cursor("CursorDefault")
    local ending = CreateCompositionSequence()
    ending:SetName("Ending")
    ending:SetDuration(kEnding)
    for i = 0, 13 do
        local glint = Element(ending, effects, "Glint", 16, 16)
        local a = i / 14 * 6.2831853
        local reach = 240 + (i % 3) * 70
        local fx = glint:GetEffector()
        local at = 0.9 + (i % 4) * 0.12
        Keys(fx, 1, {0, 0, at, 0, at + 1.4, math.cos(a) * reach})
        Keys(fx, 2, {0, 0, at, 0, at + 1.4, math.sin(a) * reach * 0.6})
        Keys(fx, 3, {at, 0, at + 1.4, 3 + i % 3})
        Keys(fx, 5, {at, 0.4, at + 0.3, 1.6, at + 1.4, 0.3})
        Keys(fx, 4, {at, 0, at + 0.1, 1, at + 1.4, 0})
    end
    local plaque = Element(ending, effects, "Plaque", 256, 96)
    local fx = plaque:GetEffector()
    Keys(fx, 5, {0.3, 0.2, 0.8, 1.12, 1.0, 1})
    Keys(fx, 3, {0.3, -0.25, 0.8, 0.05, 1.0, 0})
    Keys(fx, 4, {0.3, 0, 0.6, 1, kEnding - 0.8, 1, kEnding - 0.2, 0})
    -- The veil: a dark sheet over the room, deeper at the end.
    local veil = Element(ending, tex, "PanelBottom", 32, 32)
    fx = veil:GetEffector()
    Keys(fx, 6, {0, 17, kEnding, 17})
    Keys(fx, 7, {0, 14, kEnding, 14})
    Keys(fx, 4, {0, 0, 0.8, 0.6, kEnding - 0.8, 0.6, kEnding - 0.1, 1})
    veil:SetBlendColor(0xFF0C0806)
    ending:AttachTo(level)
    ending:SetXY(512, 350)
    ending:SetLayer(40)
    ending:Play()

    local caption = CreateTextEntityWOLocalization(font, "Level complete")
    caption:SetName("LevelComplete")
    caption:AttachTo(level)
    caption:SetXY(512, 322)
    caption:SetLayer(41)
    caption:SetTextAlignment(2)
    caption:SetColor("FFFFE9A0")
    caption:SetScale(1.6)
    caption:SetOpacity(0)
    local show = CreateAnimationEffector()
    show:AttachTo(caption)
    Keys(show, 4, {0, 0, 0.7, 0, 1.1, 1, kEnding - 0.8, 1, kEnding - 0.2, 0})
    show:Play()
    local line = CreateTextEntityWOLocalization(font, "Everything in the study is found")
    line:SetName("LevelCompleteLine")
    line:AttachTo(level)
    line:SetXY(512, 372)
    line:SetLayer(41)
    line:SetTextAlignment(2)
    line:SetColor("FFE8D9A8")
    line:SetOpacity(0)
    local fade = CreateAnimationEffector()
    fade:AttachTo(line)
    Keys(fade, 4, {0, 0, 1.2, 0, 1.6, 1, kEnding - 0.8, 1, kEnding - 0.2, 0})
    fade:Play()

    PlaySound("DemoFanfare")
    TimerDoString("LeaveDemoLevel()", kEnding, level:GetTimer())
end

function CDemoLevel(className)
    local o = {}
    function o:OnLoaded() Log("The demo level is loaded") end
    function o:OnMouseMove(lx, ly, x, y) end
    function o:OnObjectMouseEnter(object) end
    function o:OnObjectMouseLeave(object) end
    function o:OnUpdateCursorOverObject(object)
        Cursor(Findable(object) and "CursorActive" or "CursorDefault")
    end
    function o:OnObjectMouseUp(object, button) end
    function o:OnUpdate(dt)
        local down = Input_GetKeyState(72) -- H
        if down and not hintKeyDown and not ended then Hint() end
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
    function o:OnDestroy() Cursor("CursorDefault") end
    return o
end

-- While the key still lies in the scene it is the hint's last resort.
function GetAdditionalHintObjects(list)
    if not keyFound and play_field:HasObject("Key") then list:push_back("Key") end
end

-- A ring that closes in on the thing and fades; each hint's sequence ends itself and goes
-- with the level.
function PlayHintComposition(x, y, z)
    local hint = CreateCompositionSequence()
    hint:SetName("Hint")
    hint:SetDuration(2.2)
    local ring = Element(hint, effects, "HintRing", 64, 64)
    local fx = ring:GetEffector()
    Keys(fx, 5, {0, 3, 0.8, 0.6, 1.2, 0.8, 1.6, 0.6, 2.2, 0.7})
    Keys(fx, 4, {0, 0, 0.3, 1, 1.7, 1, 2.2, 0})
    hint:AttachTo(level)
    hint:SetXY(x, y)
    hint:SetZ(z)
    hint:SetLayer(15)
    hint:Play()
end
