#include "Quarnel/Core/Script/Lua51Names.h"

extern "C" {
#include <lauxlib.h>
}

#include <cstring>
#include <initializer_list>

// The C functions below raise Lua errors (longjmp): nothing in them has a destructor.

namespace {

// Pushes the function a "getfenv" or "setfenv" call works on: the argument itself, or the
// function running at that stack level (1, the default for getfenv, is the caller). They
// are C functions so that levels count as in 5.1, also when called as a tail call.
void PushFunctionArgument(lua_State* L, bool levelOptional)
{
    if (lua_isfunction(L, 1)) {
        lua_pushvalue(L, 1);
        return;
    }
    int level = levelOptional ? luaL_optint(L, 1, 1) : luaL_checkint(L, 1);
    luaL_argcheck(L, level >= 0, 1, "level must be non-negative");
    lua_Debug ar;
    if (lua_getstack(L, level, &ar) == 0)
        luaL_argerror(L, 1, "invalid level");
    lua_getinfo(L, "f", &ar);
    if (lua_isnil(L, -1))
        luaL_error(L, "no function environment for tail call at level %d", level);
}

// Upvalue 1: debug.getfenv of the shim.
int LuaGetFenv(lua_State* L)
{
    PushFunctionArgument(L, true);
    if (lua_iscfunction(L, -1)) {
        // Level 0 and C functions: the global table, as 5.1's thread environment.
        lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
        return 1;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, -2);
    lua_call(L, 1, 1);
    return 1;
}

// Upvalue 1: debug.setfenv of the shim.
int LuaSetFenv(lua_State* L)
{
    luaL_checktype(L, 2, LUA_TTABLE);
    PushFunctionArgument(L, false);
    // 5.2 has no thread environment to replace; C functions have none either.
    if (lua_iscfunction(L, -1))
        return luaL_error(L, "'setfenv' cannot change environment of given object");
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, -2);
    lua_pushvalue(L, 2);
    lua_call(L, 2, 1);
    return 1;
}

// 5.2 marks a userdata for finalisation only if its metatable has "__gc" when it is set;
// 5.1 scripts add "__gc" to a proxy's metatable afterwards. The placeholder keeps the
// proxy marked so that a finaliser added later runs.
int NoFinaliser(lua_State*)
{
    return 0;
}

// Upvalue 1: a weak-keyed set of the metatables newproxy made, so only a proxy's own
// metatable can be shared.
int LuaNewProxy(lua_State* L)
{
    lua_settop(L, 1);
    lua_newuserdata(L, 0);
    if (!lua_toboolean(L, 1))
        return 1;
    if (lua_isboolean(L, 1)) {
        lua_newtable(L);
        lua_pushcfunction(L, NoFinaliser);
        lua_setfield(L, -2, "__gc");
        lua_pushvalue(L, -1);
        lua_pushboolean(L, 1);
        lua_rawset(L, lua_upvalueindex(1));
    } else {
        bool validProxy = false;
        if (lua_getmetatable(L, 1)) {
            lua_rawget(L, lua_upvalueindex(1));
            validProxy = lua_toboolean(L, -1);
            lua_pop(L, 1);
        }
        luaL_argcheck(L, validProxy, 1, "boolean or proxy expected");
        lua_getmetatable(L, 1);
    }
    lua_setmetatable(L, 2);
    return 1;
}

int LuaGcInfo(lua_State* L)
{
    lua_pushinteger(L, lua_gc(L, LUA_GCCOUNT, 0));
    return 1;
}

// Runs with the tables "table", "math" and "string" as its arguments.
const char kNames[] = R"lua(
local table, math, string = ...
local type, error, next, rawget, rawlen = type, error, next, rawget, rawlen

local function check(value, expected, n, name)
    if type(value) ~= expected then
        error("bad argument #" .. n .. " to '" .. name .. "' (" .. expected .. " expected, got " .. type(value) .. ")", 3)
    end
end

-- The raw length, as 5.1's, which knew no __len for tables.
table.getn = table.getn or function(t)
    check(t, "table", 1, "getn")
    return rawlen(t)
end

table.setn = table.setn or function()
    error("'setn' is obsolete", 2)
end

table.foreach = table.foreach or function(t, f)
    check(t, "table", 1, "foreach")
    check(f, "function", 2, "foreach")
    for k, v in next, t do
        local r = f(k, v)
        if r ~= nil then return r end
    end
end

table.foreachi = table.foreachi or function(t, f)
    check(t, "table", 1, "foreachi")
    check(f, "function", 2, "foreachi")
    for i = 1, rawlen(t) do
        local r = f(i, rawget(t, i))
        if r ~= nil then return r end
    end
end

table.maxn = table.maxn or function(t)
    check(t, "table", 1, "maxn")
    local max = 0
    for k in next, t do
        if type(k) == "number" and k > max then max = k end
    end
    return max
end

math.mod = math.mod or math.fmod
string.gfind = string.gfind or string.gmatch
)lua";

// Sets the global to the C function with its one upvalue on top of the stack (popped),
// unless the global exists.
void SetGlobalClosure(lua_State* L, const char* name, lua_CFunction function)
{
    lua_getglobal(L, name);
    bool present = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (present) {
        lua_pop(L, 1);
        return;
    }
    lua_pushcclosure(L, function, 1);
    lua_setglobal(L, name);
}

bool PushLibrary(lua_State* L, const char* name)
{
    lua_getglobal(L, name);
    if (lua_istable(L, -1))
        return true;
    lua_pop(L, 1);
    return false;
}

} // namespace

bool InstallLua51Names(lua_State* L)
{
    const int top = lua_gettop(L);
    if (!PushLibrary(L, "debug"))
        return false;
    lua_getfield(L, -1, "getfenv");
    lua_getfield(L, -2, "setfenv");
    if (!lua_isfunction(L, -1) || !lua_isfunction(L, -2)) {
        lua_settop(L, top);
        return false;
    }
    SetGlobalClosure(L, "setfenv", LuaSetFenv);
    SetGlobalClosure(L, "getfenv", LuaGetFenv);
    lua_settop(L, top);

    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    SetGlobalClosure(L, "newproxy", LuaNewProxy);
    lua_getglobal(L, "gcinfo");
    if (lua_isnil(L, -1))
        lua_register(L, "gcinfo", LuaGcInfo);
    lua_pop(L, 1);

    if (luaL_loadbuffer(L, kNames, std::strlen(kNames), "=5.1 names") != LUA_OK) {
        lua_settop(L, top);
        return false;
    }
    for (const char* library : {"table", "math", "string"}) {
        if (!PushLibrary(L, library)) {
            lua_settop(L, top);
            return false;
        }
    }
    bool ok = lua_pcall(L, 3, 0, 0) == LUA_OK;
    lua_settop(L, top);
    return ok;
}
