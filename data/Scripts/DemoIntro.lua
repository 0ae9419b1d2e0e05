-- The demo's intro: a short movie with its soundtrack plays first; the demo scene starts
-- when it ends or on a click. The application calls DemoIntroFrame every frame until it
-- returns false.

local intro = CreateMovieEntity()
intro:SetName("Intro")
intro:SetXY(512, 384)
intro:SetScale(2.5)
intro:SetLayer(10)
intro:SetDestroyOnEnd(true)
intro:PlayMovie("data\\Movies\\DemoIntro.ogv", "data\\Movies\\DemoIntro.ogg")

local running = true

local function StartDemoScene()
    intro:StopMovie()
    intro:Destroy()
    running = false
    dofile("data\\Scripts\\DemoScene.lua")
    dofile("data\\Scripts\\DemoAudio.lua")
    -- The menu's controls use the sounds the audio script loads.
    dofile("data\\Scripts\\DemoMenu.lua")
    dofile("data\\Scripts\\DemoScripted.lua") -- the scripted overlay
end

function DemoIntroFrame()
    if running and (not intro:IsPlaying() or Input_GetKeyState(1)) then
        StartDemoScene()
    end
    return running
end
