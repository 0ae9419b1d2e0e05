-- The N-sprite scene of run-scene for our engine: the same sprites and motion as
-- love-sprites/main.lua, as sprite entities moved and turned from the per-frame call.
-- BENCH_N is set by the host before this runs.
local orb = "data\\Textures\\DemoSprite.png"
local N = BENCH_N or 0
local sprites = {}

for i = 1, N do
    local e = CreateSpriteEntity()
    e:SetSprite(orb)
    e:SetScale(0.5)
    e:SetLayer(1)
    sprites[i] = {e = e, x = (i * 37) % 1024, y = (i * 53) % 768, a = i * 0.01,
                  vx = 40 + i % 60, vy = 30 + i % 45, va = 0.5 + (i % 7) * 0.1}
end

function BenchFrame(dt)
    for i = 1, N do
        local s = sprites[i]
        s.x = (s.x + s.vx * dt) % 1024
        s.y = (s.y + s.vy * dt) % 768
        s.a = s.a + s.va * dt
        s.e:SetXY(s.x, s.y)
        s.e:SetAngle(s.a)
    end
end
