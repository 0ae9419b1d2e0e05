-- The demo's start: "InitResources" loads the sounds and music, "StartApplication" plays the
-- intro movie and then "StartMenu" shows the game's title over the demo scene and the main
-- menu: a name field that makes a profile, the list of profiles (a click on a name makes that
-- player current), a music volume slider, a full-screen check box and the buttons "Play",
-- "Credits" and "Exit".

local font = "data\\Fonts\\DemoFont.fnt"
local gui = "data\\Textures\\GUI\\"
local layer = 10
-- The menu stands in the left column; the demo scene fills the right.
local x = 170

local menu, credits

function InitResources()
    dofile("data\\Scripts\\DemoAudio.lua")
end

local function Label(parent, text, lx, ly, alignment)
    local label = CreateTextEntityWOLocalization(font, text)
    label:AttachTo(parent)
    label:SetXY(lx, ly)
    label:SetLayer(layer)
    label:SetTextAlignment(alignment or 2)
    label:SetColor("FFE8D9A8")
    return label
end

local function Backdrop(parent, file, bx, by)
    local sprite = CreateSpriteEntity()
    sprite:AttachTo(parent)
    sprite:SetSprite(gui .. file)
    sprite:SetXY(bx, by)
    sprite:SetLayer(layer - 1)
    return sprite
end

local function Button(parent, name, title, bx, by, action)
    local button = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", name, nil)
    button:AttachTo(parent)
    button:SetRect(0, 0, 200, 44)
    button:SetXY(bx, by)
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

local players, status, volume

-- The list shows every profile, the current one selected.
local function FillPlayers()
    players:RemoveAllItems()
    local list = GM:GetPlayers()
    local current = GM:GetCurrPlayer()
    for i = 0, list:size() - 1 do
        local player = list:get(i)
        players:AddItem(player.name, 0)
        if current and current.name == player.name then
            players:SetSelectedPos(i)
        end
    end
end

-- The current player's progress in the level, for the status line.
local function ProgressText()
    return type(DemoLevelProgressText) == "function" and DemoLevelProgressText() or ""
end

local nameField, fullScreen

-- The controls that show the current player's settings follow a change of player.
local function ShowPlayerSettings()
    volume:SetValue(GM:GetMusicVolume())
    fullScreen:SetState(APP:IsFullScreen() and 1 or 0)
end

function OnAddPlayer()
    local text = nameField:GetText()
    if text == "" then
        return
    end
    local new = GM:GetPlayer(text) == nil
    if new then
        GM:AddPlayer(text)
    end
    GM:SetCurrPlayer(text)
    GM:SavePlayers()
    FillPlayers()
    ShowPlayerSettings()
    -- Ready for the next name.
    nameField:SetText("")
    status:SetText(new and ("Welcome, " .. text) or ProgressText())
end

-- A click on a name in the list: that player becomes current.
function OnPlayerPicked()
    local name = players:GetSelectedName()
    if name == "" or GM:GetPlayer(name) == nil then
        return
    end
    local current = GM:GetCurrPlayer()
    if current and current.name == name then
        return
    end
    GM:SetCurrPlayer(name)
    GM:SavePlayers()
    ShowPlayerSettings()
    status:SetText("Playing as " .. name)
end

function OnVolumeChanged(slider)
    GM:SetMusicVolume(slider:GetValue())
end

function OnFullScreen()
    GM:SetFullScreen(fullScreen:GetState() ~= 0)
    fullScreen:SetState(APP:IsFullScreen() and 1 or 0)
end

-- The application pauses and resumes the music and movies itself; the demo adds nothing.
function AppFocusLost()
end

function AppFocusGain()
end

function FullScreenChange()
    if fullScreen then
        fullScreen:SetState(APP:IsFullScreen() and 1 or 0)
    end
end

-- The menu and the scene behind it go and come back together.
function HideMenu()
    menu:ScreenHide()
    DemoScreen:ScreenHide()
end

function ShowMenu()
    menu:ScreenShow()
    DemoScreen:ScreenShow()
end

function OnPlay()
    -- Progress is kept in a profile: no level without one.
    if GM:GetCurrPlayer() == nil then
        status:SetText("Type your name and press Enter")
    elseif type(StartDemoLevel) == "function" then
        HideMenu()
        StartDemoLevel()
    else
        status:SetText("No level in this demo yet")
    end
end

-- The level's way back (its end, or Escape): the menu and the scene again, the level gone.
function ShowMainMenu(level)
    if level then
        level:DestroySelf()
    end
    GM:SetCurrentScreen(menu)
    ShowMenu()
    status:SetText(ProgressText())
end

function OnCredits()
    HideMenu()
    credits = CreateScreen()
    credits:SetName("CreditsScreen")
    -- Light headings and names on the black screen, in the middle, above the Back button.
    local text = CreateCreditsText()
    text:AttachTo(credits)
    text:SetRect(262, 24, 500, 620)
    text:SetColorGroup(0xFFE8B860)
    text:SetColorName(0xFFF0EAD8)
    text:SetSpeed(40)
    text:SetCyclic(true)
    Button(credits, "Back", "Back", 512, 696, "OnCreditsBack")
    GM:SetCurrentScreen(credits)
    credits:ScreenShow()
end

function OnCreditsBack()
    credits:ScreenDestroy()
    credits = nil
    GM:SetCurrentScreen(menu)
    ShowMenu()
end

function OnExit()
    APP:Exit()
end

function DisplayMessage(caption, text)
    if status then
        status:SetText(caption .. ": " .. text)
    end
end

-- The intro first, on a screen of its own made current; the menu follows when it ends.
function StartApplication()
    local intro = CreateScriptedScreen("data\\Scripts\\Screens\\DemoIntro.lua", "CDemoIntro")
    intro:GetAssociatedLuaObject().onEnd = StartMenu
    GM:SetCurrentScreen(intro)
end

function StartMenu()
    -- The scene behind the title: a screen that fades in with sparks, a composition and
    -- effector entrances.
    dofile("data\\Scripts\\DemoScene.lua")

    menu = CreateScriptedScreen("data\\Scripts\\Screens\\MainMenu.lua", "CMainMenu")
    menu:SetName("MainMenu")

    local title = CreateSpriteEntity()
    title:SetName("Title")
    title:AttachTo(menu)
    title:SetSprite("data\\Textures\\Title.png")
    title:SetXY(652, 92)
    title:SetLayer(layer)
    -- The title settles into place as the scene fades in.
    local settle = CreateAnimationEffector()
    settle:AttachTo(title)
    settle:SetKey(2, 0, 70)
    settle:SetKey(2, 0.9, 92)
    settle:SetKey(4, 0, 0)
    settle:SetKey(4, 0.9, 1)
    settle:SetDestroysOnEnd(true)
    settle:Play()

    Label(menu, "Name", x, 36)
    Backdrop(menu, "FieldBack.png", x, 76)
    nameField = CreateTextField()
    nameField:AttachTo(menu)
    nameField:SetName("NameField")
    nameField:SetRect(0, 0, 240, 36)
    nameField:SetXY(x, 76)
    nameField:SetLayer(layer)
    nameField:SetAttribute("Font name", font)
    nameField:SetEditable(true)
    nameField:SetMaxLength(12)
    nameField:SetAction("OnAddPlayer") -- Enter makes the profile

    Label(menu, "Players", x, 130)
    Backdrop(menu, "ListBack.png", x, 270)
    -- The menu's screen hears the clicks on the list.
    players = CreateListBoxEntityEx("Players", menu)
    players:AttachTo(menu)
    players:SetXY(x, 270)
    players:SetRectSize(220, 200)
    players:SetLayer(layer)
    players:SetFont(font)
    players:SetLineHeight(28)
    players:SetSelectSprite(CreateAnimationByTextureName(gui .. "ListSelect.png"))
    players:SetDisplaySelectionUnderText(true)
    FillPlayers()

    Label(menu, "Music volume", x, 396)
    volume = CreateSlider()
    volume:AttachTo(menu)
    volume:SetRect(0, 0, 240, 16)
    volume:SetXY(x, 430)
    volume:SetLayer(layer)
    volume:SetKnobSize(18)
    volume:SetBackgroundTexture(gui .. "SliderBack.png")
    volume:SetFillTexture(gui .. "SliderFill.png")
    volume:SetKnobTexture(gui .. "SliderKnob.png")
    volume:SetValue(GM:GetMusicVolume())
    volume:SetAction("OnVolumeChanged")

    fullScreen = CreateCheckBox()
    fullScreen:AttachTo(menu)
    fullScreen:SetRect(0, 0, 32, 32)
    fullScreen:SetXY(x - 60, 474)
    fullScreen:SetLayer(layer)
    fullScreen:SetOnTexture(gui .. "CheckOn.png")
    fullScreen:SetOffTexture(gui .. "CheckOff.png")
    fullScreen:SetActionSound("DemoClick")
    fullScreen:SetState(APP:IsFullScreen() and 1 or 0)
    fullScreen:SetAction("OnFullScreen")
    Label(menu, "Full screen", x - 32, 474, 0)

    Button(menu, "Play", "Play", x, 530, "OnPlay")
    Button(menu, "Credits", "Credits", x, 586, "OnCredits")
    Button(menu, "Exit", "Exit", x, 642, "OnExit")
    status = Label(menu, ProgressText(), x, 710)

    GM:SetCurrentScreen(menu)
    menu:ScreenShow()
    -- The level's textures, for the preloader to bring into the cache.
    PreloadDemoLevel()
end
