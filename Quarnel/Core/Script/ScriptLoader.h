#pragma once
// Script files read through the path resolver: paths may use "\" and any letter case.
// A loaded chunk is named after the path as the script wrote it ("@" + path), so error
// texts and tracebacks show the name the script used.

extern "C" {
#include <lua.h>
}

#include <string>

// Loads a Lua file as Lua's own file loader does (a leading UTF-8 byte order mark and a
// first line starting with "#" are skipped). Pushes the chunk and returns LUA_OK, or pushes
// the error message and returns the error status (LUA_ERRFILE when the file cannot be read).
int LoadScriptFile(lua_State* L, const std::string& path, const char* mode = nullptr);

// Replaces the globals "loadfile" and "dofile" and the Lua-file searcher of "require" by
// forms that read through LoadScriptFile. Call once, on a state with the standard libraries.
void InstallScriptFileLoaders(lua_State* L);
