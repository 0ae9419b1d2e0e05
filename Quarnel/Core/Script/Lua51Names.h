#pragma once
// The base names of Lua 5.1 that Lua 5.2 lacks, for the game's 5.1 scripts: "setfenv" and
// "getfenv" (function and stack-level forms, over the "_ENV" upvalues of DebugEnvShim),
// "table.getn", "table.setn" (an error, as in 5.1's later releases), "table.foreach",
// "table.foreachi", "table.maxn", "math.mod", "string.gfind", "gcinfo" and "newproxy".
// Names the state already has are left as they are.

extern "C" {
#include <lua.h>
}

// Call after InstallDebugEnvShim. Returns false (nothing left on the stack) when a needed
// library table is missing or the names fail to load.
bool InstallLua51Names(lua_State* L);
