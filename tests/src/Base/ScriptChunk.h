#pragma once
// Runs a Lua chunk protected on the script host's state, for tests of the game's script
// table: the error text, or empty when it ran.

#include "Quarnel/Core/Script/ScriptHost.h"

#include <string>

extern "C" {
#include <lauxlib.h>
}

inline std::string RunScriptChunk(const std::string& chunk, const std::string& name = "=test")
{
    lua_State* L = ScriptHost::Instance().GetLuaState();
    if (luaL_loadbuffer(L, chunk.data(), chunk.size(), name.c_str()) != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) {
        std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
        lua_pop(L, 1);
        return error;
    }
    return "";
}
