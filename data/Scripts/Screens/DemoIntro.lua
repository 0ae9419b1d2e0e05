-- The demo's intro: the movie with its soundtrack on a screen of its own, in front of
-- everything. A click anywhere, Escape, Space or Enter skips it. When it ends, is skipped or
-- cannot play (the movie entity writes the log's row), the screen fades out over what
-- follows and the object's onEnd runs, once.

local movieFile = "data\\Movies\\DemoIntro.ogv"
local soundFile = "data\\Movies\\DemoIntro.ogg"
local layer = 30

CDemoIntro = setmetatable({}, {__call = function(class, name, screen)
    local self = setmetatable({screen = screen, ended = false}, class)
    screen:SetFadeSpeedMultiplier(4)
    local movie = CreateMovieEntity()
    movie:SetName("Movie")
    movie:AttachTo(screen)
    movie:SetXY(512, 384)
    movie:SetScale(3.2) -- the 320x240 picture over the whole screen
    movie:SetLayer(layer)
    -- The last frame stays while the screen fades out.
    movie:SetDestroyOnEnd(false)
    movie:PlayMovie(movieFile, soundFile)
    self.movie = movie
    -- Buttons without pictures: the first covers the screen for the click and takes Escape,
    -- the others take Space and Enter.
    for i, key in ipairs({27, 32, 13}) do
        local skip = CreateButton("", "", "", "Skip" .. i, nil)
        skip:AttachTo(screen)
        skip:SetXY(512, 384)
        if i == 1 then
            skip:SetRect(0, 0, 1024, 768)
        end
        skip:SetLayer(layer)
        skip:SetKeyEquivalent(key)
        skip:SetAction("End", self)
    end
    return self
end})
CDemoIntro.__index = CDemoIntro

function CDemoIntro:End()
    if self.ended then
        return
    end
    self.ended = true
    -- Stops the movie and its soundtrack where they are; the screen's deletion releases them.
    self.screen:ScreenDestroy()
    if self.onEnd then
        self.onEnd()
    end
end

-- A movie that could not start is not playing either: the first update goes on at once.
function CDemoIntro:OnUpdate(dt)
    if not self.movie:IsPlaying() then
        self:End()
    end
end

function CDemoIntro:OnObjectMouseEnter(object) end
function CDemoIntro:OnObjectMouseLeave(object) end
function CDemoIntro:OnObjectMouseDown(object) end
function CDemoIntro:OnObjectMouseUp(object) end
function CDemoIntro:OnGainFocus() end
function CDemoIntro:OnLostFocus() end
function CDemoIntro:OnButtonPress(name) end
function CDemoIntro:OnButtonDepress(name) end
function CDemoIntro:OnButtonMouseEnter(name) end
function CDemoIntro:OnButtonMouseLeave(name) end
function CDemoIntro:OnListboxClicked(name, marker) end
function CDemoIntro:OnBeforeDestroy() end
