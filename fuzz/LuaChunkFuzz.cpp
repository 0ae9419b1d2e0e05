// Lua chunk loading through the script host over arbitrary bytes: "loadstring" and
// "loadfile" as scripts call them. Chunks are compiled, never run (a fuzzed chunk could
// loop or write files).
#include "FuzzKit.h"
#include "Quarnel/Core/Script/ScriptHost.h"

#include <lua.hpp>

#include <cstdint>
#include <string>

namespace {

void Load(lua_State* L, const char* loader, const std::string& argument)
{
    const int top = lua_gettop(L);
    lua_getglobal(L, loader);
    if (lua_isfunction(L, -1)) {
        lua_pushlstring(L, argument.data(), argument.size());
        lua_pcall(L, 1, 2, 0);
    }
    lua_settop(L, top);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = FuzzFolder("luafuzz");
    lua_State* L = ScriptHost::Instance().GetLuaState();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Load(L, "loadstring", text);
    const std::string path = folder + "/in.lua";
    if (WriteFile(path, data, size))
        Load(L, "loadfile", path);
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}
