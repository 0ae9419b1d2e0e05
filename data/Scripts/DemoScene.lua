-- The demo scene, right of the menu: one screen that fades in, holding a large dim orb
-- behind everything, a row of orbs that overlap in depth order, pulsing animations in
-- front and a fountain of sparks, each in its own layer. A cyclic composition swings three
-- orbs above the row; key-frame effectors bring it and the back orb in.

local orb = "data\\Textures\\DemoSprite.png"

local screen = CreateScreen()
screen:SetName("DemoScreen")
-- The menu hides it while a level or the credits show.
DemoScreen = screen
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


-- The dim orb behind grows into place after half a second.
local grow = CreateAnimationEffector()
grow:AttachTo(back)
grow:SetKey(5, 0, 0)
grow:SetKey(5, 1.2, 3)
grow:SetDestroysOnEnd(true)
grow:PlayAt(0.5)

-- A flourish above the row: three small orbs swing, turn and pulse on a four-second cycle;
-- the middle one lives only inside its window, the last one is tinted gold.
local stage = CreateAutoRegisterEntity()
stage:SetName("Stage")
stage:AttachTo(screen)
stage:SetXY(660, 130)
stage:SetLayer(4)

-- The stage drops in from above the screen and fades in; its effector destroys itself at the
-- end.
local entrance = CreateAnimationEffector()
entrance:AttachTo(stage)
entrance:SetKey(2, 0, -150)
entrance:SetKey(2, 1.5, 130)
entrance:SetKey(4, 0, 0)
entrance:SetKey(4, 1, 1)
entrance:SetDestroysOnEnd(true)
entrance:Play()

local flourish = CreateCompositionSequence()
flourish:SetName("Flourish")
flourish:SetDuration(4)
flourish:SetCyclic(true)
for i = 0, 2 do
    local e = CreateCompositionElement(orb)
    e:SetName("Swing" .. i)
    e:SetHotSpot(64, 64)
    local fx = e:GetEffector()
    local side = (i - 1) * 160
    fx:SetKey(1, 0, side)
    fx:SetKey(1, 2, -side)
    fx:SetKey(1, 4, side)
    fx:SetKey(2, 0, 0)
    fx:SetKey(2, 1, -30 + i * 30)
    fx:SetKey(2, 3, 30 - i * 30)
    fx:SetKey(2, 4, 0)
    fx:SetKey(3, 0, 0)
    fx:SetKey(3, 4, 6.2831853 * ((i % 2 == 0) and 1 or -1))
    fx:SetKey(5, 0, 0.3)
    fx:SetKey(5, 2, 0.65)
    fx:SetKey(5, 4, 0.3)
    fx:SetKey(4, 0, 0.3)
    fx:SetKey(4, 1, 1)
    fx:SetKey(4, 3, 1)
    fx:SetKey(4, 4, 0.3)
    if i == 1 then
        fx:SetLifeTime(0.5, 3.5)
    end
    if i == 2 then
        e:SetBlendColor(0xFFFFD040)
    end
    flourish:AddElement(e)
    e:AttachTo(flourish)
end
flourish:AttachTo(stage)
flourish:Play()

screen:ScreenShow()
