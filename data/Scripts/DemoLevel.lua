-- Starts the demo's hidden-object level; the menu's "Play" button calls StartDemoLevel.

function StartDemoLevel()
    load_level("CDemoLevel", "data/Scripts/Levels/DemoLevel.lua")
end
