-- The developer console's commands: "help" and "clear" by name, any other line runs as Lua
-- ("= expression" prints the value). Every entered line is echoed above its output.

local commands = {
    help = function(console)
        return "help; clear (forgets the lines Up and Down recall); any Lua statement; '= expr' prints a value"
    end,
    clear = function(console)
        console:ClearHistory()
        return "history cleared"
    end,
}

-- The console draws its lines at 0.7 of its 32-pixel font, from its height upwards: a height
-- of whole lines leaves none cut by the top edge.
local lineStep = 32 * 0.7
local shownLines = 10

function RegisterConsoleCommands()
    for name in pairs(commands) do
        Console:RegisterCommand(name)
    end
    Console:SetHeight(math.floor(lineStep * shownLines + 0.5))
end

local function Run(console, line)
    local command = commands[line]
    if command then
        return command(console)
    end
    local text = line
    if string.sub(text, 1, 1) == "=" then
        text = "return " .. string.sub(text, 2)
    end
    local chunk, failure = loadstring(text, "console")
    if not chunk then
        return failure
    end
    local ok, result = pcall(chunk)
    if not ok then
        return tostring(result)
    end
    if result ~= nil then
        return tostring(result)
    end
    return ""
end

function ProcessConsoleCommand(console, line)
    console:Log("> " .. line)
    return Run(console, line)
end
