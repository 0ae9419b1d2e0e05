-- The demo's menu on the left: a name field, a player list, buttons that add the name to the
-- list and empty it, a music volume slider and a full-screen check box. The window mode has
-- no script function yet, so the check box only keeps its state.

local font = "data\\Fonts\\DemoFont.fnt"
local gui = "data\\Textures\\GUI\\"
local layer = 10
local x = 160

local function Label(text, lx, ly, alignment)
    local label = CreateTextEntityWOLocalization(font, text)
    label:SetXY(lx, ly)
    label:SetLayer(layer)
    label:SetTextAlignment(alignment or 2)
    label:SetColor("FFE8D9A8")
    return label
end

local function Backdrop(file, bx, by)
    local sprite = CreateSpriteEntity()
    sprite:SetSprite(gui .. file)
    sprite:SetXY(bx, by)
    sprite:SetLayer(layer - 1)
    return sprite
end

local function Button(name, title, by, action)
    local button = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", name, nil)
    button:SetRect(0, 0, 200, 44)
    button:SetXY(x, by)
    button:SetLayer(layer)
    button:SetMouseOverScale(1.04)
    button:SetActionSound("DemoClick")
    button:SetAction(action)
    button:SetTitle(title)
    local caption = button:GetCaption()
    caption:SetFont(font)
    caption:SetHighlightColor("FFFFE9A0")
    return button
end

Label("Name", x, 36)
Backdrop("FieldBack.png", x, 76)
local name = CreateTextField()
name:SetRect(0, 0, 240, 36)
name:SetXY(x, 76)
name:SetLayer(layer)
name:SetAttribute("Font name", font)
name:SetEditable(true)
name:SetMaxLength(12)
name:SetText("Elwin")
name:SetAction("OnAddPlayer") -- Enter adds the name too

Label("Players", x, 178)
Backdrop("ListBack.png", x, 300)
local players = CreateListBoxEntityEx("Players", nil)
players:SetXY(x, 300)
players:SetRectSize(220, 200)
players:SetLayer(layer)
players:SetFont(font)
players:SetLineHeight(28)
players:SetSelectSprite(CreateAnimationByTextureName(gui .. "ListSelect.png"))
players:SetDisplaySelectionUnderText(true)
for _, player in ipairs({"Ada", "Brannock", "Cressa", "Dunmore"}) do
    players:AddItem(player, 0)
end
players:SetSelectedPos(0)

local status = Label("", x, 636)

function OnAddPlayer()
    local text = name:GetText()
    if text ~= "" then
        players:AddItem(text, 0)
        status:SetText("Added " .. text)
    end
end

function OnClearPlayers()
    players:RemoveAllItems()
    status:SetText("List emptied")
end

Button("AddPlayer", "Add player", 128, "OnAddPlayer")

local music = CreateMusicEntity("DemoTheme")
local volumeLabel = Label("Music volume 80%", x, 430)
local volume = CreateSlider()
volume:SetRect(0, 0, 240, 16)
volume:SetXY(x, 466)
volume:SetLayer(layer)
volume:SetKnobSize(18)
volume:SetBackgroundTexture(gui .. "SliderBack.png")
volume:SetFillTexture(gui .. "SliderFill.png")
volume:SetKnobTexture(gui .. "SliderKnob.png")
volume:SetValue(0.8)

function OnVolumeChanged(slider)
    local value = slider:GetValue()
    music:SetVolume(value)
    volumeLabel:SetText("Music volume " .. math.floor(value * 100 + 0.5) .. "%")
end
volume:SetAction("OnVolumeChanged")

local fullScreen = CreateCheckBox()
fullScreen:SetRect(0, 0, 32, 32)
fullScreen:SetXY(60, 520)
fullScreen:SetLayer(layer)
fullScreen:SetOnTexture(gui .. "CheckOn.png")
fullScreen:SetOffTexture(gui .. "CheckOff.png")
fullScreen:SetActionSound("DemoClick")
Label("Full screen", 88, 520, 0)

Button("ClearPlayers", "Clear list", 584, "OnClearPlayers")
