-- The developer console's commands: "help" and "clear" by name, any other line runs as Lua
-- ("= expression" prints the value).

local commands = {
    help = function(console)
        return "help, clear, history, or any Lua statement; '= expr' prints a value"
    end,
    clear = function(console)
        console:ClearHistory()
        return "history cleared"
    end,
}

function RegisterConsoleCommands()
    for name in pairs(commands) do
        Console:RegisterCommand(name)
    end
end

function ProcessConsoleCommand(console, line)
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
