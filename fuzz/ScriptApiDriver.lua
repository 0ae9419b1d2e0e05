-- Turns bytes into script work on the whole registered API: constructors, factories, methods
-- and global functions called with arguments from a pool of awkward values and of live and
-- dead objects, results kept across frames, objects dropped and destroyed, finalisers, and
-- collector runs. The names come from the host's registration table (FuzzDriver.Setup), so a
-- class added there is reached with no change here. Every call runs under pcall: a Lua error
-- is no finding; the host treats a crash, a sanitizer report, a hang or a panic as one.

FuzzDriver = {}
local F = FuzzDriver

local kSlots = 24
local kMaxArgs = 6
local kMaxDepth = 2
local kOpsPerCallback = 4

F.reached = {}     -- name -> times called (tests read it)
F.functions = {}   -- sorted names of global functions
F.classes = {}     -- sorted names of script classes (called to construct)
F.values = {}      -- sorted names of other registered globals (instances, tables)

local unpack = table.unpack or unpack
local methodCache = {} -- class name -> sorted method names

function F.Setup(names)
    F.functions, F.classes, F.values = {}, {}, {}
    local seen = {}
    for _, name in ipairs(names) do
        if not seen[name] then
            seen[name] = true
            local value = rawget(_G, name)
            local kind = type(value)
            if kind == "function" then
                F.functions[#F.functions + 1] = name
            elseif kind == "userdata" then
                -- A class is constructed by calling it; an instance (the console) is used.
                F.classes[#F.classes + 1] = name
                F.values[#F.values + 1] = name
            elseif kind ~= "nil" then
                F.values[#F.values + 1] = name
            end
        end
    end
    table.sort(F.functions)
    table.sort(F.classes)
    table.sort(F.values)
end

-- The bytes of the current input and where the reader stands.
local data, pos, limit = "", 0, 0
local depth = 0
local slots = {}
local dead = {}

local function Byte()
    pos = pos + 1
    if pos > limit then return 0 end
    return data:byte(pos)
end

local function More() return pos < limit end

local longString = string.rep("x", 4097)
local constants = {
    0, -1, 1, 2, 0.5, 3, 7, 16, 255, 1024, 768, -1e9, 1e9, 2 ^ 31, -2 ^ 31, 2 ^ 53, 1e308, -1e308,
    0 / 0, 1 / 0, -1 / 0, 1e-300,
    "", "a", "Default", longString, "%s%s%n%d", "\0", "\255\254",
    "data\\Fuzz\\level.lua", "data/fuzz/LEVEL.lua", "CFuzzLevel", "data\\Fuzz\\tex.png", "DATA\\FUZZ\\TEX.PNG",
    "data\\Fuzz\\tex", "data\\Fuzz\\movie.ogv", "data\\Fuzz\\sound.wav", "data\\Fuzz\\font.fnt",
    "data\\Fuzz\\tail.psi", "data\\Fuzz\\", "data\\Fuzz\\state.xml", "..\\outside.xml", "..\\..\\x",
    "data\\Fuzz\\missing.png", "FuzzCallback", "FuzzRaise", "FuzzDestroyAll()", "error('timer')",
    "Obj1", "Obj2", "Tool", "Key", "Background", "TASK", "FF00FF00", "zz", "panel_bottom",
    true, false,
}

local function Table() return {1, "two", x = 3, [4] = {}} end

local function Finaliser(kind)
    local value = {}
    local action
    if kind == 0 then
        action = function() error("finaliser raises") end
    elseif kind == 1 then
        action = function() F.Op() end
    else
        action = function() collectgarbage("step") end
    end
    return setmetatable(value, {__gc = action})
end

local function Proxy()
    local ok, proxy = pcall(newproxy, true)
    if not ok then return nil end
    getmetatable(proxy).__gc = function() error("proxy finaliser raises") end
    return proxy
end

local function Global(name) return rawget(_G, name) end

local objects = {"APP", "GM", "Console", "MouseHolder", "NotificationCenter", "GResourcePreloadManager",
                 "play_field"}

-- One argument: a constant, a slot, a live global object, a dead one, a table, a function.
local function Arg()
    local b = Byte()
    local kind = b % 8
    if kind <= 2 then
        return constants[b % #constants + 1]
    elseif kind <= 4 then
        return slots[b % kSlots + 1]
    elseif kind == 5 then
        return Global(objects[b % #objects + 1])
    elseif kind == 6 then
        return dead[b % 8 + 1]
    else
        local pick = b % 4
        if pick == 0 then return nil end
        if pick == 1 then return Table() end
        if pick == 2 then return function(...) return F.Op() end end
        return Global(F.values[b % math.max(#F.values, 1) + 1])
    end
end

local function Args()
    local n = Byte() % (kMaxArgs + 1)
    local args = {n = n}
    for i = 1, n do args[i] = Arg() end
    return args
end

local function Keep(ok, ...)
    if not ok then return end
    local target = Byte() % kSlots + 1
    local first = ...
    if first ~= nil then slots[target] = first end
    local second = select(2, ...)
    if second ~= nil then slots[target % kSlots + 1] = second end
end

local function Call(name, fn, args)
    F.reached[name] = (F.reached[name] or 0) + 1
    Keep(pcall(fn, unpack(args, 1, args.n)))
end

-- The method names of an object, sorted, from its class.
local function Methods(object)
    local ok, info = pcall(class_info, object)
    if not ok or type(info) ~= "table" then return {} end
    local key = info.name or "?"
    local cached = methodCache[key]
    if cached then return cached end
    local names = {}
    if type(info.methods) == "table" then
        for k in pairs(info.methods) do
            if type(k) == "string" then names[#names + 1] = k end
        end
    end
    table.sort(names)
    methodCache[key] = names
    F.reached["class:" .. key] = true
    return names
end

local function PickObject()
    local b = Byte()
    if b % 3 == 0 then return Global(objects[b % #objects + 1]) end
    -- The first object slot at or after the chosen one.
    for i = 0, kSlots - 1 do
        local v = slots[(b + i) % kSlots + 1]
        if type(v) == "userdata" then return v end
    end
    return Global(objects[b % #objects + 1])
end

local function CallMethod()
    local object = PickObject()
    if object == nil then return end
    local names = Methods(object)
    if #names == 0 then return end
    local name = names[Byte() % #names + 1]
    local args = Args()
    F.reached["method:" .. name] = (F.reached["method:" .. name] or 0) + 1
    Keep(pcall(function() return object[name](object, unpack(args, 1, args.n)) end))
end

-- Ends what a script can end: the level, its screens, entities, sequences.
local kEnders = {"Destroy", "DeleteObject", "Finish", "Close", "Stop", "Kill", "Remove", "Release"}
local function Destroy()
    local object = PickObject()
    if object == nil then return end
    local ender = kEnders[Byte() % #kEnders + 1]
    pcall(function() return object[ender](object) end)
    dead[Byte() % 8 + 1] = object
end

local function Operation()
    local op = Byte() % 16
    local result, count
    if op <= 2 and #F.functions > 0 then
        local name = F.functions[Byte() % #F.functions + 1]
        Call(name, rawget(_G, name), Args())
    elseif op <= 4 and #F.classes > 0 then
        local name = F.classes[Byte() % #F.classes + 1]
        Call(name, rawget(_G, name), Args())
    elseif op <= 8 then
        CallMethod()
    elseif op == 9 then
        result, count = "frame", Byte() % 4 + 1
    elseif op == 10 then
        collectgarbage(Byte() % 2 == 0 and "collect" or "step")
    elseif op == 11 then
        local i = Byte() % kSlots + 1
        dead[Byte() % 8 + 1] = slots[i]
        slots[i] = nil
    elseif op == 12 then
        Destroy()
    elseif op == 13 then
        local kind = Byte() % 4
        slots[Byte() % kSlots + 1] = kind == 3 and Proxy() or Finaliser(kind)
    elseif op == 14 then
        F.reached["load_level"] = (F.reached["load_level"] or 0) + 1
        Keep(pcall(load_level, "CFuzzLevel", Byte() % 2 == 0 and "data\\Fuzz\\level.lua" or "data/fuzz/LEVEL.LUA"))
    else
        -- A long string built and dropped, as a frame's garbage.
        local parts = {}
        for i = 1, Byte() % 64 do parts[i] = longString end
        slots[Byte() % kSlots + 1] = #table.concat(parts)
    end
    return result, count
end

-- One operation; returns "frame" with a count when the host should run frames. It always
-- takes a byte, and an error inside it (a finaliser's, through collectgarbage) leaves the
-- depth as it was, so the reader always moves on.
function F.Op()
    if depth > kMaxDepth or not More() then
        Byte()
        return
    end
    depth = depth + 1
    local ok, result, count = pcall(Operation)
    depth = depth - 1
    if ok then return result, count end
end

-- Runs operations from the current reader position until the host should run frames or
-- the input ends: returns the frame count, or nil at the end.
function F.Run()
    while More() do
        local result, count = F.Op()
        if result == "frame" then return count end
    end
    return nil
end

function F.Begin(bytes)
    data, pos, limit, depth = bytes, 0, #bytes, 0
    slots, dead = {}, {}
end

function F.End()
    data, pos, limit = "", 0, 0
    slots, dead = {}, {}
    collectgarbage("collect")
end

-- Callbacks the engine calls by name run a few operations of the input themselves.
function F.Callback()
    for _ = 1, kOpsPerCallback do
        if not More() then return end
        F.Op()
    end
end

function FuzzCallback(...) F.Callback() end
function FuzzRaise() error("callback raises") end
function FuzzDestroyAll()
    for i = 1, kSlots do pcall(function() slots[i]:Destroy() end) end
end

-- Calls every function and class once with no arguments, and every method of what the
-- classes make; for the test that the vocabulary reaches the whole table.
function F.Sweep()
    for _, name in ipairs(F.functions) do Call(name, rawget(_G, name), {n = 0}) end
    for _, name in ipairs(F.classes) do
        F.reached[name] = (F.reached[name] or 0) + 1
        pcall(rawget(_G, name))
    end
end
