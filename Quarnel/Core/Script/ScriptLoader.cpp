#include "Quarnel/Core/Script/ScriptLoader.h"

#include "Platform/PathResolver.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/HtmlText.h"

extern "C" {
#include <lauxlib.h>
}

#include <cerrno>
#include <cstdio>
#include <cstring>

// The C functions below may raise Lua errors, which unwind with longjmp: every C++ object
// with a destructor lives in an inner scope that ends before a Lua error can be raised.

namespace {

const char kBinaryRefused[] = "binary chunk refused: scripts are loaded as text only";

// An Error row for a refused binary chunk whose failure goes back to the script, which may
// ignore it. The message is on top of the stack; nothing may be thrown into Lua.
void ReportRefusedBinary(lua_State* L)
{
    try {
        const char* message = lua_tostring(L, -1);
        CGameLog::Error("Lua error: " + EscapeHtml(message ? message : kBinaryRefused));
    } catch (...) {
    }
}

// 5.2's own "load" result: the chunk, its _ENV set from the env argument when one was given;
// or nil and the message.
int LoadResult(lua_State* L, int status, int env, bool refusedBinary)
{
    if (status != LUA_OK) {
        if (refusedBinary)
            ReportRefusedBinary(L);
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

// The mode argument is accepted and ignored: every chunk loads as text.
int LuaLoadFile(lua_State* L)
{
    const char* path = luaL_optstring(L, 1, nullptr);
    luaL_optstring(L, 2, nullptr);
    const int env = lua_isnone(L, 3) ? 0 : 3;
    int status = LUA_ERRFILE;
    bool refusedBinary = false;
    if (path) {
        status = LoadScriptFile(L, path, &refusedBinary);
    } else {
        lua_pushliteral(L, "loadfile from standard input is not supported");
    }
    return LoadResult(L, status, env, refusedBinary);
}

// The stack slot where a reader function's current piece is kept alive, as 5.2's "load".
const int kReaderSlot = 5;

struct SReader
{
    bool first = true;
    bool binary = false;
};

// Calls the reader function at index 1 for the next piece; notes whether the chunk starts
// as a binary one.
const char* ReadPiece(lua_State* L, void* data, size_t* size)
{
    SReader& reader = *static_cast<SReader*>(data);
    luaL_checkstack(L, 2, "too many nested functions");
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(L, -1))
        luaL_error(L, "reader function must return a string");
    lua_replace(L, kReaderSlot);
    const char* piece = lua_tolstring(L, kReaderSlot, size);
    if (reader.first && *size > 0) {
        reader.first = false;
        reader.binary = piece[0] == LUA_SIGNATURE[0];
    }
    return piece;
}

// "load" and "loadstring": a string or a reader function, loaded as text whatever mode the
// script asks for.
int LuaLoad(lua_State* L)
{
    size_t size = 0;
    const char* text = lua_tolstring(L, 1, &size);
    luaL_optstring(L, 3, nullptr);
    const int env = lua_isnone(L, 4) ? 0 : 4;
    int status = LUA_OK;
    bool refusedBinary = false;
    if (text) {
        const char* chunkName = luaL_optstring(L, 2, text);
        status = LoadScriptText(L, text, size, chunkName, &refusedBinary);
    } else {
        const char* chunkName = luaL_optstring(L, 2, "=(load)");
        luaL_checktype(L, 1, LUA_TFUNCTION);
        lua_settop(L, kReaderSlot);
        SReader reader;
        status = lua_load(L, ReadPiece, &reader, chunkName, "t");
        if (status != LUA_OK && reader.binary) {
            lua_pop(L, 1);
            lua_pushstring(L, kBinaryRefused);
            refusedBinary = true;
        }
    }
    return LoadResult(L, status, env, refusedBinary);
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

int LoadScriptText(lua_State* L, const char* text, size_t size, const char* chunkName, bool* refusedBinary)
{
    // Mode "t" alone would refuse it too, with a message that names neither the chunk nor why.
    const bool binary = size > 0 && text[0] == LUA_SIGNATURE[0];
    if (refusedBinary)
        *refusedBinary = binary;
    if (binary) {
        if (chunkName && chunkName[0] == '@')
            lua_pushfstring(L, "%s: %s", chunkName + 1, kBinaryRefused);
        else
            lua_pushstring(L, kBinaryRefused);
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbufferx(L, text, size, chunkName, "t");
}

int LoadScriptFile(lua_State* L, const std::string& path, bool* refusedBinary)
{
    // The messages are pushed once the file's text is gone: a push allocates, and the
    // collector step it may take can raise a finaliser's error past this frame.
    int status = LUA_OK;
    int openError = 0;
    bool binary = false;
    {
        std::string text;
        if (!ReadWholeFile(path, text, openError)) {
            status = LUA_ERRFILE;
        } else {
            size_t skip = 0;
            if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
                skip = 3;
            if (skip < text.size() && text[skip] == '#') {
                // Keep the line end so line numbers stay right.
                size_t lineEnd = text.find('\n', skip);
                skip = lineEnd == std::string::npos ? text.size() : lineEnd;
            }
            binary = skip < text.size() && text[skip] == LUA_SIGNATURE[0];
            // The parser runs protected: its failure is a status with the message pushed.
            if (!binary) {
                std::string chunkName = "@" + path;
                status = luaL_loadbufferx(L, text.data() + skip, text.size() - skip, chunkName.c_str(), "t");
            }
        }
    }
    if (refusedBinary)
        *refusedBinary = binary;
    if (status == LUA_ERRFILE) {
        lua_pushfstring(L, "cannot open %s: %s", path.c_str(), std::strerror(openError));
        return LUA_ERRFILE;
    }
    if (binary) {
        lua_pushfstring(L, "%s: %s", path.c_str(), kBinaryRefused);
        return LUA_ERRSYNTAX;
    }
    return status;
}

void InstallScriptFileLoaders(lua_State* L)
{
    lua_pushcfunction(L, LuaLoadFile);
    lua_setglobal(L, "loadfile");
    lua_pushcfunction(L, LuaDoFile);
    lua_setglobal(L, "dofile");
    lua_pushcfunction(L, LuaLoad);
    lua_setglobal(L, "load");
    lua_pushcfunction(L, LuaLoad);
    lua_setglobal(L, "loadstring");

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
