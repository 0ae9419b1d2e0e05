-- Run once at start-up: the text returned here goes into the game log as a "Lua: " row,
-- so every run shows that the script host works.

local function Describe()
    local parts = { "script host running", _VERSION }
    if debug.getfenv and debug.setfenv then
        parts[#parts + 1] = "with getfenv/setfenv"
    end
    return table.concat(parts, ", ")
end

function HostCheckText()
    return Describe()
end
