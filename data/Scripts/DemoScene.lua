-- The scene behind the menu's title, right of its controls: one screen that fades in,
-- holding a large dim moon behind everything, an arc of lamps that overlap in depth order,
-- pulsing lights at its foot and sparks rising from them, each in its own layer. A cyclic
-- composition swings three small lights inside the moon; key-frame effectors bring them and
-- the moon in.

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
back:SetXY(652, 380)
back:SetScale(3.4)
back:SetColor(0xFF303060)
back:SetLayer(1)

local row = CreateAutoRegisterEntity()
row:SetName("Row")
row:AttachTo(screen)
row:SetXY(652, 560)
row:SetLayer(2)
-- The lamps hang in an arc under the moon.
local sag = {-34, -6, 6, -6, -34}
for i = 0, 4 do
    local s = CreateSpriteEntity()
    s:SetName("Orb" .. i)
    s:SetSprite(orb)
    s:AttachTo(row)
    s:SetXY((i - 2) * 96, sag[i + 1])
    -- Every other lamp sits behind its neighbours.
    s:SetZ((i % 2 == 0) and 1 or 0)
    s:SetScale(0.8)
end

for i = 0, 2 do
    local a = CreateAnimationEntity()
    a:SetName("Pulse" .. i)
    a:SetAnimRef("DemoOrbPulse" .. i)
    a:AttachTo(screen)
    a:SetXY(472 + i * 180, 690)
    a:SetLayer(3)
    a:Play()
end

local sparks = CreateParticleSystemEntity("data\\Particles\\DemoSparks.psi", "DemoSpark")
sparks:SetName("Sparks")
sparks:AttachTo(screen)
sparks:SetXY(652, 680)
sparks:SetLayer(4)
-- The sparks fade in with the screen.
sparks:AffectedByOpacity(true)


-- The moon grows into place after half a second.
local grow = CreateAnimationEffector()
grow:AttachTo(back)
grow:SetKey(5, 0, 0)
grow:SetKey(5, 1.2, 3.4)
grow:SetDestroysOnEnd(true)
grow:PlayAt(0.5)

-- A flourish inside the moon: three small lights swing, turn and pulse on a four-second
-- cycle; the middle one lives only inside its window, the last one is tinted gold.
local stage = CreateAutoRegisterEntity()
stage:SetName("Stage")
stage:AttachTo(screen)
stage:SetXY(652, 340)
stage:SetLayer(4)

-- The stage drops in from above the screen and fades in; its effector destroys itself at the
-- end.
local entrance = CreateAnimationEffector()
entrance:AttachTo(stage)
entrance:SetKey(2, 0, -150)
entrance:SetKey(2, 1.5, 340)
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
