/*
 * Compiles a Lua chunk that adds the two functions to the "debug" table it receives. Its setfenv
 * does not assign to the existing "_ENV" upvalue, which other closures may share; it joins the
 * function's slot to the first upvalue of a fresh closure, the one holding env. A function without
 * "_ENV" is returned unchanged.
 */
#include "Quarnel/Core/Script/DebugEnvShim.h"

extern "C" {
#include <lauxlib.h>
}

#include <cstring>

namespace {

// Runs with the standard "debug" table as its argument; captured locals keep working
// when a script later replaces the global "debug".
const char kShim[] = R"lua(
local debug, globals = ...
local getupvalue, upvaluejoin = debug.getupvalue, debug.upvaluejoin
local getuservalue, setuservalue = debug.getuservalue, debug.setuservalue
local type, error = type, error

local function envIndex(f)
    local i = 1
    while true do
        local name = getupvalue(f, i)
        if name == "_ENV" then return i end
        if name == nil then return nil end
        i = i + 1
    end
end

function debug.getfenv(o)
    local t = type(o)
    if t == "function" then
        local i = envIndex(o)
        if i then
            local _, env = getupvalue(o, i)
            return env
        end
        return globals
    elseif t == "userdata" then
        return getuservalue(o)
    end
    return nil
end

function debug.setfenv(o, env)
    if type(env) ~= "table" then
        error("bad argument #2 to 'setfenv' (table expected, got " .. type(env) .. ")", 2)
    end
    local t = type(o)
    if t == "function" then
        local i = envIndex(o)
        if i then
            upvaluejoin(o, i, function() return env end, 1)
        end
        return o
    elseif t == "userdata" then
        setuservalue(o, env)
        return o
    end
    error("'setfenv' cannot change environment of given object", 2)
end
)lua";

} // namespace

bool InstallDebugEnvShim(lua_State* L)
{
    lua_getglobal(L, "debug");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    // The "=" makes Lua use the rest of the name as it stands in messages. On failure two values
    // go: the error message and the "debug" table.
    if (luaL_loadbuffer(L, kShim, std::strlen(kShim), "=debug shim") != LUA_OK) {
        lua_pop(L, 2);
        return false;
    }
    // Moves the chunk below the table, so the stack reads chunk, debug, globals, the order
    // lua_pcall needs.
    lua_insert(L, -2);
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    // The call removes the chunk and both arguments either way, so a failure leaves just the
    // message to pop.
    if (lua_pcall(L, 2, 0, 0) != LUA_OK) {
        lua_pop(L, 1);
        return false;
    }
    return true;
}
