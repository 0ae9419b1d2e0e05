-- Starts the demo's hidden-object level; the menu's "Play" button calls StartDemoLevel.

function StartDemoLevel()
    load_level("CDemoLevel", "data/Scripts/Levels/DemoLevel.lua")
end

-- Announces the level's textures as a preload group while the menu shows. The level
-- screen asks the preloader to load when it starts.
function PreloadDemoLevel()
    local files = GResourcePreloadManager:ParseFolder("data\\Textures\\Level")
    GResourcePreloadManager:PreloadTextures("DemoLevel", files)
end
