#pragma once
// Script files read through the path resolver: paths may use "\" and any letter case.
// A loaded chunk is named after the path as the script wrote it ("@" + path), so error
// texts and tracebacks show the name the script used.

extern "C" {
#include <lua.h>
}

#include <string>

// Every chunk is loaded as text only: a precompiled (binary) chunk is never run, since Lua
// runs one unverified. Its load fails with a message that says so.

// Loads a Lua file as Lua's own file loader does (a leading UTF-8 byte order mark and a
// first line starting with "#" are skipped). Pushes the chunk and returns LUA_OK, or pushes
// the error message and returns the error status (LUA_ERRFILE when the file cannot be read).
// refusedBinary, when given, tells whether the file was a binary chunk.
int LoadScriptFile(lua_State* L, const std::string& path, bool* refusedBinary = nullptr);

// The same for a chunk in memory, named chunkName.
int LoadScriptText(lua_State* L, const char* text, size_t size, const char* chunkName, bool* refusedBinary = nullptr);

// Replaces the globals "loadfile", "dofile", "load" and "loadstring" and the Lua-file
// searcher of "require" by text-only forms; "loadfile", "load" and "loadstring" also write
// an Error row for a binary chunk they refuse, as their failure goes back to the script.
// Call once, on a state with the standard libraries.
void InstallScriptFileLoaders(lua_State* L);
