-- The demo scene, right of the menu: one screen that fades in, holding a large dim orb
-- behind everything, a row of orbs that overlap in depth order, pulsing animations in
-- front and a fountain of sparks, each in its own layer.

local orb = "data\\Textures\\DemoSprite.png"

local screen = CreateScreen()
screen:SetName("DemoScreen")
screen:SetOpacity(0)
screen:SetFadeSpeedMultiplier(1.5)

local back = CreateSpriteEntity()
back:SetName("Back")
back:SetSprite(orb)
back:AttachTo(screen)
back:SetXY(660, 330)
back:SetScale(3)
back:SetColor(0xFF404070)
back:SetLayer(1)

local row = CreateAutoRegisterEntity()
row:SetName("Row")
row:AttachTo(screen)
row:SetXY(420, 300)
row:SetLayer(2)
for i = 0, 4 do
    local s = CreateSpriteEntity()
    s:SetName("Orb" .. i)
    s:SetSprite(orb)
    s:AttachTo(row)
    s:SetXY(i * 120, (i % 2) * 40)
    -- Every other orb sits behind its neighbours.
    s:SetZ((i % 2 == 0) and 1 or 0)
    s:SetScale(1.5)
end

for i = 0, 2 do
    local a = CreateAnimationEntity()
    a:SetName("Pulse" .. i)
    a:SetAnimRef("DemoOrbPulse" .. i)
    a:AttachTo(screen)
    a:SetXY(480 + i * 180, 560)
    a:SetLayer(3)
    a:Play()
end

local sparks = CreateParticleSystemEntity("data\\Particles\\DemoSparks.psi", "DemoSpark")
sparks:SetName("Sparks")
sparks:AttachTo(screen)
sparks:SetXY(660, 470)
sparks:SetLayer(4)
-- The sparks fade in with the screen.
sparks:AffectedByOpacity(true)

screen:ScreenShow()
