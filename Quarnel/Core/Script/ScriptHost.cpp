#include "Quarnel/Core/Script/ScriptHost.h"

#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/ConsoleSink.h"
#include "Quarnel/Core/Script/DebugEnvShim.h"
#include "Quarnel/Core/Script/HtmlText.h"
#include "Quarnel/Core/Script/Lua51Names.h"
#include "Quarnel/Core/Script/ScriptLoader.h"
#include "Quarnel/Core/Script/ScriptModules.h"

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include <luabind/error.hpp>
#include <luabind/open.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace {

ScriptHost* g_host = nullptr;

// luabind keeps 16-byte aligned storage inside its Lua userdata, but Lua 5.2 aligns a
// userdata's payload only to 8 bytes behind a 40-byte header: from malloc's 16-byte
// blocks the payload lands at 8 mod 16. Handing Lua every block 8 bytes into a malloc
// block puts the payloads on 16-byte boundaries; other Lua objects need only 8.
constexpr size_t kBlockOffset = 8;

void* LuaAllocate(void* /*userData*/, void* block, size_t /*oldSize*/, size_t newSize)
{
    char* base = block ? static_cast<char*>(block) - kBlockOffset : nullptr;
    if (newSize == 0) {
        std::free(base);
        return nullptr;
    }
    // A huge request must fail, not wrap around to a tiny block.
    if (newSize > SIZE_MAX - kBlockOffset)
        return nullptr;
    char* moved = static_cast<char*>(std::realloc(base, newSize + kBlockOffset));
    return moved ? moved + kBlockOffset : nullptr;
}

// As the auxiliary library's panic function.
int LuaPanic(lua_State* L)
{
    std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", lua_tostring(L, -1));
    std::fflush(stderr);
    return 0;
}

bool UserdataIsAligned(lua_State* L)
{
    void* payload = lua_newuserdata(L, 1);
    lua_pop(L, 1);
    return reinterpret_cast<std::uintptr_t>(payload) % alignof(std::max_align_t) == 0;
}

// The text of an error value: strings and numbers as they read; anything else by its type,
// without running metamethods (this may run outside any protected call).
std::string ErrorValueText(lua_State* L, int index)
{
    int type = lua_type(L, index);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        size_t length = 0;
        // lua_tolstring turns a number into a string in place: work on a copy.
        lua_pushvalue(L, index);
        const char* text = lua_tolstring(L, -1, &length);
        std::string result(text, length);
        lua_pop(L, 1);
        return result;
    }
    return std::string("(error object is a ") + lua_typename(L, type) + " value)";
}

// debug.traceback(error value, 2) of the global "debug" table, called protected: a script
// may have replaced it with anything, including a function that fails. Empty when there
// is no such function, it fails, or it returns nil.
std::string TracebackText(lua_State* L, int errorIndex)
{
    const int top = lua_gettop(L);
    std::string traceback;
    // Raw lookups: no metamethod may raise an error here.
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushliteral(L, "debug");
    lua_rawget(L, -2);
    if (lua_istable(L, -1)) {
        lua_pushliteral(L, "traceback");
        lua_rawget(L, -2);
        if (lua_isfunction(L, -1)) {
            lua_pushvalue(L, errorIndex);
            lua_pushinteger(L, 2);
            if (lua_pcall(L, 2, 1, 0) == LUA_OK && !lua_isnil(L, -1)) {
                int type = lua_type(L, -1);
                if (type == LUA_TSTRING || type == LUA_TNUMBER)
                    traceback = ErrorValueText(L, -1);
            }
        }
    }
    lua_settop(L, top);
    return traceback;
}

// Looks up t[k] for the two arguments; run in a protected call.
int IndexValue(lua_State* L)
{
    lua_gettable(L, 1);
    return 1;
}

// Builds the HTML text of an Error row from a message and its traceback.
std::string BuildReport(const std::string& rawMessage, const std::string& rawTraceback)
{
    // The texts are escaped before the row's own markup goes in, so "<" and ">" of Lua's
    // texts (e.g. "function <Demo.lua:12>") show instead of vanishing as unknown tags.
    const std::string message = EscapeHtml(rawMessage);
    const std::string traceback = EscapeHtml(rawTraceback);
    std::string report;
    if (!traceback.empty() && traceback.compare(0, message.size(), message) == 0) {
        report = "Lua error: " + traceback;
    } else {
        report = "Lua error: " + message + "\nstack:\n" + traceback;
        report = ReplaceAllNoCase(report, "stack:", "<strong>stack:</strong>");
    }
    report = ReplaceAllNoCase(report, "\n", "<br />\n");
    report = ReplaceAllNoCase(report, "Lua error:", "<strong>Lua error:</strong>");
    report = ReplaceAllNoCase(report, "stack traceback:", "<strong>stack traceback:</strong>");
    return report;
}

} // namespace

ScriptHost& ScriptHost::Instance()
{
    if (!g_host) {
        g_host = new ScriptHost(); // owned by the exit-time function
        std::atexit(&ScriptHost::DestroyInstance);
    }
    return *g_host;
}

void ScriptHost::DestroyInstance()
{
    delete g_host;
    g_host = nullptr;
}

ScriptHost::ScriptHost()
{
    m_state = lua_newstate(&LuaAllocate, nullptr);
    if (!m_state) {
        std::fprintf(stderr, "Cannot create the Lua state\n");
        std::abort();
    }
    lua_atpanic(m_state, &LuaPanic);
    if (!UserdataIsAligned(m_state))
        CGameLog::Warning("Lua userdata is not aligned for luabind's objects");
    luaL_openlibs(m_state);
    if (!InstallDebugEnvShim(m_state))
        CGameLog::Warning("debug.getfenv and debug.setfenv are not available");
    else if (!InstallLua51Names(m_state))
        CGameLog::Warning("The Lua 5.1 names are not available");
    InstallScriptFileLoaders(m_state);
    luabind::open(m_state);
    luabind::set_pcall_callback(&OnLuaPcallError);
    // The script API is registered at the first access, before anything else runs there.
    for (const SScriptModule& module : GetScriptModules())
        PostScriptRegistration(module.registerFunction);
}

ScriptHost::~ScriptHost()
{
    lua_close(m_state);
}

lua_State* ScriptHost::GetLuaState()
{
    DeferredCallQueue::Instance().RunPending();
    return m_state;
}

bool ScriptHost::DoFile(const std::string& path)
{
    return DoChunk(true, path);
}

bool ScriptHost::DoString(const std::string& text)
{
    return DoChunk(false, text);
}

bool ScriptHost::DoChunk(bool isFile, const std::string& pathOrText)
{
    DeferredCallQueue::Instance().RunPending();
    const int top = lua_gettop(m_state);
    bool ok = false;
    try {
        int status = isFile ? LoadScriptFile(m_state, pathOrText)
                            : LoadScriptText(m_state, pathOrText.data(), pathOrText.size(), pathOrText.c_str());
        // No message handler: the traceback of a failure shows only the host's level.
        if (status == LUA_OK)
            status = lua_pcall(m_state, 0, 0, 0);
        ok = status == LUA_OK;
        if (!ok) {
            ConsoleSink::Instance().ConsolePrint(ErrorValueText(m_state, -1));
            ConsoleSink::Instance().ShowConsole();
            ReportLuaErrorOn(m_state);
        }
    } catch (const std::exception& failure) {
        lua_settop(m_state, top);
        ReportFailureText(std::string("C++ exception: ") + failure.what());
        ok = false;
    } catch (...) {
        lua_settop(m_state, top);
        ReportFailureText("C++ exception of unknown type");
        ok = false;
    }
    lua_settop(m_state, top);
    return ok;
}

void ScriptHost::CallFunction(const std::string& name)
{
    ScriptCall<void>(name);
}

void ScriptHost::CallMethod(const luabind::object& object, const std::string& name)
{
    ScriptCall<void>(object, name);
}

void ScriptHost::SetGlobal(const std::string& name, const char* value)
{
    SetGlobal(name, std::string(value ? value : ""));
}

void ScriptHost::SetGlobal(const std::string& name, const luabind::object& value)
{
    DeferredCallQueue::Instance().RunPending();
    Boundary<void>([&]() { SetGlobalObject(name, value); });
}

void ScriptHost::SetGlobalObject(const std::string& name, const luabind::object& value)
{
    // A raw set: a script's metatable on the global table cannot raise an error outside
    // a protected call.
    lua_rawgeti(m_state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushlstring(m_state, name.data(), name.size());
    if (value.is_valid() && value.interpreter())
        value.push(m_state);
    else
        lua_pushnil(m_state);
    lua_rawset(m_state, -3);
    lua_pop(m_state, 1);
}

namespace {

// t[k] for a table without a metatable, where a raw read is the same as an indexed one
// and needs no protected call. Pushes the value and returns true, or pushes nothing.
bool PushPlainField(lua_State* L, int tableIndex, const std::string& key)
{
    if (lua_type(L, tableIndex) != LUA_TTABLE)
        return false;
    if (lua_getmetatable(L, tableIndex)) {
        lua_pop(L, 1);
        return false;
    }
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, tableIndex < 0 ? tableIndex - 1 : tableIndex);
    return true;
}

// t[key] with Lua's own indexing (metamethods included) in a protected call under the
// host's error handler; pushTable pushes t. Pushes the value and returns true, or reports
// the error through the handler and pushes nothing.
template <typename PushTable> bool PushIndexedProtected(lua_State* L, const std::string& key, PushTable pushTable)
{
    lua_pushcfunction(L, OnLuaPcallError);
    const int handler = lua_gettop(L);
    lua_pushcfunction(L, IndexValue);
    pushTable();
    lua_pushlstring(L, key.data(), key.size());
    bool ok = lua_pcall(L, 2, 1, handler) == LUA_OK;
    lua_remove(L, handler);
    if (!ok)
        lua_pop(L, 1);
    return ok;
}

} // namespace

bool ScriptHost::PushGlobal(const std::string& name)
{
    lua_rawgeti(m_state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    if (PushPlainField(m_state, -1, name)) {
        lua_remove(m_state, -2);
        return true;
    }
    lua_pop(m_state, 1);

    return PushIndexedProtected(m_state, name, [this]() { lua_rawgeti(m_state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS); });
}

bool ScriptHost::PushMember(const luabind::object& object, const std::string& name)
{
    if (object.is_valid() && object.interpreter() == m_state) {
        object.push(m_state);
        if (PushPlainField(m_state, -1, name)) {
            lua_remove(m_state, -2);
            return true;
        }
        lua_pop(m_state, 1);
    }

    return PushIndexedProtected(m_state, name, [&]() {
        // An empty object, or one of another state, is indexed as nil: Lua's own error.
        if (object.is_valid() && object.interpreter() == m_state)
            object.push(m_state);
        else
            lua_pushnil(m_state);
    });
}

void ScriptHost::ReportLuaError()
{
    ReportLuaErrorOn(m_state);
}

void ScriptHost::ReportLuaErrorOn(lua_State* L)
{
    const int top = lua_gettop(L);
    if (top == 0)
        lua_pushnil(L);
    const int errorIndex = lua_gettop(L);
    const std::string message = ErrorValueText(L, errorIndex);
    ConsoleSink::Instance().ConsolePrint(message);
    ConsoleSink::Instance().ShowConsole();
    std::string traceback;
    const int type = lua_type(L, errorIndex);
    if (type == LUA_TSTRING || type == LUA_TNUMBER)
        traceback = TracebackText(L, errorIndex);
    lua_settop(L, top);
    CGameLog::Error(BuildReport(message, traceback));
}

void ScriptHost::ReportFailureText(const std::string& text) noexcept
{
    try {
        const int top = lua_gettop(m_state);
        lua_pushlstring(m_state, text.data(), text.size());
        ReportLuaErrorOn(m_state);
        lua_settop(m_state, top);
    } catch (...) {
        // Nothing more can be reported.
    }
}

std::string ScriptHost::CastFailedText(const luabind::cast_failed& failure)
{
    std::string typeName = failure.info().name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeName.c_str(), nullptr, nullptr, &status),
                                                     std::free);
    if (status == 0 && demangled)
        typeName = demangled.get();
    return std::string(failure.what()) + " to " + typeName;
}

int OnLuaPcallError(lua_State* L)
{
    // A message handler is a Lua frame: nothing may be thrown out of it.
    try {
        ScriptHost::ReportLuaErrorOn(L);
    } catch (...) {
    }
    return 1;
}
