#include "Quarnel/Core/Script/ScriptLoader.h"

#include "Platform/PathResolver.h"

extern "C" {
#include <lauxlib.h>
}

#include <cerrno>
#include <cstdio>
#include <cstring>

// The C functions below may raise Lua errors, which unwind with longjmp: every C++ object
// with a destructor lives in an inner scope that ends before a Lua error can be raised.

namespace {

bool ReadWholeFile(const std::string& path, std::string& text, int& error)
{
    std::FILE* file = std::fopen(ResolvePath(path).c_str(), "rb");
    if (!file) {
        error = errno;
        return false;
    }
    char buffer[16384];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    bool ok = !std::ferror(file);
    error = ok ? 0 : errno;
    std::fclose(file);
    return ok;
}

int LuaLoadFile(lua_State* L)
{
    const char* path = luaL_optstring(L, 1, nullptr);
    const char* mode = luaL_optstring(L, 2, nullptr);
    const int env = lua_isnone(L, 3) ? 0 : 3;
    int status = LUA_ERRFILE;
    if (path) {
        status = LoadScriptFile(L, path, mode);
    } else {
        lua_pushliteral(L, "loadfile from standard input is not supported");
    }
    if (status != LUA_OK) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    if (env) {
        lua_pushvalue(L, env);
        if (!lua_setupvalue(L, -2, 1))
            lua_pop(L, 1);
    }
    return 1;
}

int LuaDoFile(lua_State* L)
{
    const char* path = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    if (LoadScriptFile(L, path) != LUA_OK)
        return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

// Pushes the first existing file of package.path for the module name, or a list of the
// tried names; returns whether a file was found.
bool FindModuleFile(lua_State* L, const char* name)
{
    bool found = false;
    {
        lua_getglobal(L, "package");
        lua_getfield(L, -1, "path");
        const char* templates = lua_tostring(L, -1);
        std::string path = templates ? templates : "";
        lua_pop(L, 2);
        std::string moduleName = name;
        for (char& c : moduleName)
            if (c == '.')
                c = '/';
        std::string tried;
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = path.find(';', start);
            if (end == std::string::npos)
                end = path.size();
            std::string candidate = path.substr(start, end - start);
            start = end + 1;
            if (candidate.empty())
                continue;
            for (size_t q = candidate.find('?'); q != std::string::npos; q = candidate.find('?', q + moduleName.size()))
                candidate.replace(q, 1, moduleName);
            if (std::FILE* file = std::fopen(ResolvePath(candidate).c_str(), "rb")) {
                std::fclose(file);
                lua_pushlstring(L, candidate.data(), candidate.size());
                found = true;
                break;
            }
            tried += "\n\tno file '" + candidate + "'";
        }
        if (!found)
            lua_pushlstring(L, tried.data(), tried.size());
    }
    return found;
}

int LuaSearchModuleFile(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    if (!FindModuleFile(L, name))
        return 1; // the list of tried names
    const char* fileName = lua_tostring(L, -1);
    if (LoadScriptFile(L, fileName) != LUA_OK)
        return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, fileName, lua_tostring(L, -1));
    lua_pushvalue(L, -2); // the file name, passed to the loader
    return 2;
}

} // namespace

int LoadScriptFile(lua_State* L, const std::string& path, const char* mode)
{
    int status = LUA_OK;
    {
        std::string text;
        int error = 0;
        if (!ReadWholeFile(path, text, error)) {
            std::string message = "cannot open " + path + ": " + std::strerror(error);
            lua_pushlstring(L, message.data(), message.size());
            return LUA_ERRFILE;
        }
        size_t skip = 0;
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            skip = 3;
        if (skip < text.size() && text[skip] == '#') {
            // Keep the line end so line numbers stay right.
            size_t lineEnd = text.find('\n', skip);
            skip = lineEnd == std::string::npos ? text.size() : lineEnd;
        }
        std::string chunkName = "@" + path;
        status = luaL_loadbufferx(L, text.data() + skip, text.size() - skip, chunkName.c_str(), mode);
    }
    return status;
}

void InstallScriptFileLoaders(lua_State* L)
{
    lua_pushcfunction(L, LuaLoadFile);
    lua_setglobal(L, "loadfile");
    lua_pushcfunction(L, LuaDoFile);
    lua_setglobal(L, "dofile");

    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "searchers");
        if (lua_istable(L, -1)) {
            lua_pushcfunction(L, LuaSearchModuleFile);
            lua_rawseti(L, -2, 2);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}
