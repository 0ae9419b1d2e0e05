#pragma once
// "debug.getfenv" and "debug.setfenv" for scripts written against Lua 5.1, over Lua 5.2's
// "_ENV" upvalues: a Lua function's environment is its "_ENV" upvalue (the global table
// when it has none), a userdata's is its user value. Setting a function's environment
// gives that function its own "_ENV", as 5.1 did, without touching other closures.

extern "C" {
#include <lua.h>
}

// Adds both functions to the global table "debug". Returns false (the message left on
// the stack popped) when the table is missing or the shim fails to load.
bool InstallDebugEnvShim(lua_State* L);
