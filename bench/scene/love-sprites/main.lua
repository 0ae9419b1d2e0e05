-- The N-sprite scene of run-scene: N 64x64 sprites from one texture, each moving and turning
-- every frame, drawn by a loop without the default loop's sleep. Arguments: N, warm-up
-- frames, measured frames. Prints "frame_ms <mean>" and quits.
local N, warm, measured = 0, 60, 300
local sprites = {}
local image

function love.load(arg)
    N = tonumber(arg[1]) or N
    warm = tonumber(arg[2]) or warm
    measured = tonumber(arg[3]) or measured
    image = love.graphics.newImage("DemoSprite.png")
    for i = 1, N do
        sprites[i] = {x = (i * 37) % 1024, y = (i * 53) % 768, a = i * 0.01,
                      vx = 40 + i % 60, vy = 30 + i % 45, va = 0.5 + (i % 7) * 0.1}
    end
end

local function update(dt)
    for i = 1, N do
        local s = sprites[i]
        s.x = (s.x + s.vx * dt) % 1024
        s.y = (s.y + s.vy * dt) % 768
        s.a = s.a + s.va * dt
    end
end

local function draw()
    for i = 1, N do
        local s = sprites[i]
        love.graphics.draw(image, s.x, s.y, s.a, 0.5, 0.5, 64, 64)
    end
end

function love.run()
    love.load(love.arg.parseGameArguments(arg))
    love.timer.step()
    local frames, start = 0, 0
    return function()
        love.event.pump()
        for name in love.event.poll() do
            if name == "quit" then
                return 0
            end
        end
        local dt = love.timer.step()
        update(dt)
        love.graphics.origin()
        love.graphics.clear(0, 0, 0)
        draw()
        love.graphics.present()
        frames = frames + 1
        if frames == warm then
            start = love.timer.getTime()
        elseif frames == warm + measured then
            print(string.format("frame_ms %.3f", (love.timer.getTime() - start) * 1000 / measured))
            return 0
        end
    end
end
