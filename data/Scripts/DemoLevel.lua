-- Starts the demo's hidden-object level; the menu's "Play" button calls StartDemoLevel.
-- The player's progress lives in the current player's game state under the tag "DemoLevel":
-- the state "Found" lists the task objects found, "Tools" the tools picked up, and
-- "Complete" is set once every task object was found. Each change is saved at once.

DEMO_LEVEL_TAG = "DemoLevel"
-- The objects the level's tasks ask for.
DEMO_LEVEL_OBJECTS = {"Coin1", "Coin2", "Coin3", "Feather1", "Feather2", "Button1", "Button2", "Button3", "Cup1",
                      "Candle1", "Scissors1", "Box"}

-- The current player's game state; nil without a current player.
function DemoLevelState()
    local player = GM:GetCurrPlayer()
    return player and player.gameState
end

local function Has(state, name, value)
    return state ~= nil and state:HasState(name, DEMO_LEVEL_TAG) and state:GetState(name, DEMO_LEVEL_TAG):HasValue(value)
end

-- Remembers the value under the state name, once, and saves the players.
local function Record(name, value)
    local state = DemoLevelState()
    if state and not Has(state, name, value) then
        state:AddState(name, value, DEMO_LEVEL_TAG)
        GM:SavePlayers()
    end
end

function DemoLevelIsFound(name) return Has(DemoLevelState(), "Found", name) end
function DemoLevelHasTool(name) return Has(DemoLevelState(), "Tools", name) end
function DemoLevelRecordFound(name) Record("Found", name) end
function DemoLevelRecordTool(name) Record("Tools", name) end
function DemoLevelRecordComplete() Record("Complete", "1") end

-- The number of task objects found and the number of all.
function DemoLevelProgress()
    local found = 0
    for _, name in ipairs(DEMO_LEVEL_OBJECTS) do
        if DemoLevelIsFound(name) then found = found + 1 end
    end
    return found, #DEMO_LEVEL_OBJECTS
end

-- The menu's line about the current player's progress; empty without a player.
function DemoLevelProgressText()
    if not DemoLevelState() then return "" end
    local found, all = DemoLevelProgress()
    if found == all then return "Demo level complete" end
    return "Demo level: " .. found .. " of " .. all .. " found"
end

function StartDemoLevel()
    -- A finished level is played again from the start.
    local found, all = DemoLevelProgress()
    local state = DemoLevelState()
    if state and found == all then
        state:Clear(DEMO_LEVEL_TAG)
        GM:SavePlayers()
    end
    load_level("CDemoLevel", "data/Scripts/Levels/DemoLevel.lua")
end

-- Announces the level's textures as a preload group while the menu shows. The level
-- screen asks the preloader to load when it starts.
function PreloadDemoLevel()
    local files = GResourcePreloadManager:ParseFolder("data\\Textures\\Level")
    GResourcePreloadManager:PreloadTextures("DemoLevel", files)
end
