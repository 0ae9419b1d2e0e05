-- Runs while the game manager is being made ("GM" exists; no players are loaded yet, and
-- "APP", "Console" and "MouseHolder" do not exist yet). Loads the game's script files.

local files = {
    "data\\Scripts\\DemoConsole.lua", -- "RegisterConsoleCommands", before the console exists
    "data\\Scripts\\Main.lua",        -- "InitResources" and "StartApplication"
    "data\\Scripts\\DemoLevel.lua",   -- "StartDemoLevel", which the menu's "Play" calls
}
for _, file in ipairs(files) do
    dofile(file)
end
