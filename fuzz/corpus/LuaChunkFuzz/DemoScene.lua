-- The demo scene: a large dim orb behind everything, a row of orbs that overlap in depth
-- order, and pulsing animations in front, each in its own layer.

local orb = "data\\Textures\\DemoSprite.png"

local back = CreateSpriteEntity()
back:SetName("Back")
back:SetSprite(orb)
back:SetXY(512, 330)
back:SetScale(3)
back:SetColor(0xFF404070)
back:SetLayer(1)

local row = CreateAutoRegisterEntity()
row:SetName("Row")
row:SetXY(232, 300)
row:SetLayer(2)
for i = 0, 4 do
    local s = CreateSpriteEntity()
    s:SetName("Orb" .. i)
    s:SetSprite(orb)
    s:AttachTo(row)
    s:SetXY(i * 140, (i % 2) * 40)
    -- Every other orb sits behind its neighbours.
    s:SetZ((i % 2 == 0) and 1 or 0)
    s:SetScale(1.5)
end

for i = 0, 2 do
    local a = CreateAnimationEntity()
    a:SetName("Pulse" .. i)
    a:SetAnimRef("DemoOrbPulse" .. i)
    a:SetXY(312 + i * 200, 560)
    a:SetLayer(3)
    a:Play()
end
