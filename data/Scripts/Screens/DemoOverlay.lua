-- The scripted screen of the demo's overlay in the top right corner: its Lua object counts
-- the screen's updates, grows the orb while the mouse is over it, and counts presses on the
-- orb and on its button.

local font = "data\\Fonts\\DemoFont.fnt"
local layer = 20
local x, y = 880, 40

CDemoOverlay = setmetatable({}, {__call = function(class, name, screen)
    local self = setmetatable({screen = screen, updates = 0, orbClicks = 0, buttonClicks = 0}, class)
    self.counter = self:Label("Updates 0", y)
    self.status = self:Label("Click the orb", y + 30)
    local orb = CreateAnimationByTextureName("data\\Textures\\DemoSprite.png")
    self.orb = screen:CreateObject("OverlayOrb", orb, x, y + 100, 0, 0, 0.5, 0.5)
    self.orb:SetLayer(layer)
    local button = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "OverlayButton", screen)
    button:SetRect(0, 0, 200, 44)
    button:SetXY(x, y + 180)
    button:SetLayer(layer)
    button:SetActionSound("DemoClick")
    button:SetTitle("Press me")
    button:GetCaption():SetFont(font)
    screen:AttachElement(button)
    return self
end})
CDemoOverlay.__index = CDemoOverlay

function CDemoOverlay:Label(text, ly)
    local label = CreateTextEntityWOLocalization(font, text)
    label:SetXY(x, ly)
    label:SetLayer(layer)
    label:SetTextAlignment(2)
    label:SetColor("FFE8D9A8")
    self.screen:AttachElement(label)
    return label
end

function CDemoOverlay:OnUpdate(dt)
    self.updates = self.updates + 1
    self.counter:SetText("Updates " .. self.updates)
end

function CDemoOverlay:OnObjectMouseEnter(object) object:SetScale(0.6) end
function CDemoOverlay:OnObjectMouseLeave(object) object:SetScale(0.5) end

function CDemoOverlay:OnObjectMouseDown(object)
    self.orbClicks = self.orbClicks + 1
    self.status:SetText("Orb clicked " .. self.orbClicks .. "x")
end

function CDemoOverlay:OnObjectMouseUp(object) end
function CDemoOverlay:OnGainFocus() end
function CDemoOverlay:OnLostFocus() end

function CDemoOverlay:OnButtonPress(name)
    self.buttonClicks = self.buttonClicks + 1
    self.status:SetText("Button pressed " .. self.buttonClicks .. "x")
end

function CDemoOverlay:OnButtonDepress(name) end
function CDemoOverlay:OnButtonMouseEnter(name) end
function CDemoOverlay:OnButtonMouseLeave(name) end
function CDemoOverlay:OnListboxClicked(name, marker) end
function CDemoOverlay:OnBeforeDestroy() end
