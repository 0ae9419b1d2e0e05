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

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The text of a string or number at index without converting it in place (which would
// allocate, and so could run the collector outside a protected call).
std::string ValueText(lua_State* L, int index)
{
    if (lua_type(L, index) == LUA_TNUMBER) {
        char text[64];
        std::snprintf(text, sizeof text, LUA_NUMBER_FMT, static_cast<double>(lua_tonumber(L, index)));
        return text;
    }
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? std::string(text, length) : std::string();
}

// Pushes debug.traceback of the global "debug" table, or nil: raw lookups, so no
// metamethod may raise an error, made in a protected call as the names are new strings.
int PushTracebackFunction(lua_State* L)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushliteral(L, "debug");
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pushnil(L);
        return 1;
    }
    lua_pushliteral(L, "traceback");
    lua_rawget(L, -2);
    if (!lua_isfunction(L, -1))
        lua_pushnil(L);
    return 1;
}

// A failed protected call of the report itself: only a finaliser's error is worth a row
// of its own (a failing traceback function merely leaves the traceback empty).
void ReportCollectorError(lua_State* L, int status)
{
    if (status == LUA_ERRGCMM)
        ScriptHost::ReportFailedCall(L, status, false);
}

// debug.traceback(error value, 2) of the global "debug" table, called protected: a script
// may have replaced it with anything, including a function that fails. Empty when there
// is no such function, it fails, or it returns nil. Called at the level the traceback
// starts from, so that level 2 is the function that failed when this runs in the handler.
std::string TracebackText(lua_State* L, int errorIndex)
{
    const int top = lua_gettop(L);
    std::string traceback;
    lua_pushcfunction(L, PushTracebackFunction);
    int status = lua_pcall(L, 0, 1, 0);
    if (status != LUA_OK) {
        ReportCollectorError(L, status);
    } else if (lua_isfunction(L, -1)) {
        lua_pushvalue(L, errorIndex);
        lua_pushinteger(L, 2);
        status = ScriptHost::CallUnderLimit(L, 2, 1, 0);
        if (status != LUA_OK) {
            ReportCollectorError(L, status);
        } else {
            const int type = lua_type(L, -1);
            if (type == LUA_TSTRING || type == LUA_TNUMBER)
                traceback = ValueText(L, -1);
        }
    }
    lua_settop(L, top);
    return traceback;
}

// t[name] with Lua's own indexing, for a protected call with the table and a pointer to
// the name's std::string as arguments.
int IndexNamed(lua_State* L)
{
    const auto* name = static_cast<const std::string*>(lua_touserdata(L, 2));
    lua_settop(L, 1);
    lua_pushlstring(L, name->data(), name->size());
    lua_gettable(L, 1);
    return 1;
}

// The call time limit, watched by a count hook: the clock is read every so many VM
// instructions of any call the host makes.
constexpr int kInstructionsPerClockCheck = 4096;
std::chrono::milliseconds g_callTimeLimit{10000};
int g_callDepth = 0;
std::chrono::steady_clock::time_point g_callStart;
// Set once the outermost call is over its time: the hook then runs at every instruction,
// so that a script's own pcall cannot swallow the stop and run on.
bool g_stopping = false;

// Lua 5.2 throws a finaliser's error from the allocation whose collector step ran it; on an
// allocation inside a bound C++ function that error would leave past the function's
// destructors. So the state's own collector is stopped, and the host steps it only where
// an error is one the code there expects: between the VM's instructions (the count hook)
// and after a host call, in a protected call of its own. A step is taken after every
// kCollectStepKb the state grew, with work for what it grew by; after a finished cycle the
// next starts once the state has doubled, as the collector's default pause has it.
constexpr int kCollectStepKb = 64;
int g_collectBaseKb = 0;
int g_collectPauseKb = 0;
// A script's collectgarbage("stop") holds the steps until its "restart".
bool g_collectStoppedByScript = false;

bool CollectStepDue(lua_State* L)
{
    if (g_collectStoppedByScript)
        return false;
    const int count = lua_gc(L, LUA_GCCOUNT, 0);
    if (count < g_collectBaseKb)
        g_collectBaseKb = count;
    return count >= g_collectPauseKb && count - g_collectBaseKb >= kCollectStepKb;
}

// One paced step; a finaliser's error is raised from here.
void CollectStep(lua_State* L)
{
    const int count = lua_gc(L, LUA_GCCOUNT, 0);
    const int grown = count - g_collectBaseKb;
    g_collectBaseKb = count; // before the step, which may not return
    if (lua_gc(L, LUA_GCSTEP, grown)) {
        g_collectBaseKb = lua_gc(L, LUA_GCCOUNT, 0);
        g_collectPauseKb = 2 * g_collectBaseKb;
    }
}

int CollectStepCall(lua_State* L)
{
    CollectStep(L);
    return 0;
}

// collectgarbage with "stop", "restart" and "isrunning" on the host's steps, since the
// state's own collector always stands; every other option is the library's.
int ScriptCollectGarbage(lua_State* L)
{
    const char* option = luaL_optstring(L, 1, "collect");
    if (std::strcmp(option, "stop") == 0 || std::strcmp(option, "restart") == 0) {
        g_collectStoppedByScript = std::strcmp(option, "stop") == 0;
        lua_pushinteger(L, 0);
        return 1;
    }
    if (std::strcmp(option, "isrunning") == 0) {
        lua_pushboolean(L, !g_collectStoppedByScript);
        return 1;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

void TimeLimitHook(lua_State* L, lua_Debug*)
{
    if (CollectStepDue(L))
        CollectStep(L);
    if (g_callDepth == 0)
        return;
    if (!g_stopping) {
        if (std::chrono::steady_clock::now() - g_callStart < g_callTimeLimit)
            return;
        g_stopping = true;
    }
    lua_sethook(L, TimeLimitHook, LUA_MASKCOUNT, 1);
    // Where it was: the hook runs on the interrupted function's level.
    lua_Debug where;
    if (lua_getstack(L, 0, &where) && lua_getinfo(L, "Sl", &where) && where.currentline > 0)
        lua_pushfstring(L, "%s:%d: ", where.short_src, where.currentline);
    else
        lua_pushliteral(L, "");
    lua_pushfstring(L, "the script ran for more than %d ms without returning and was stopped",
                    static_cast<int>(g_callTimeLimit.count()));
    lua_concat(L, 2);
    lua_error(L);
}

// Counts the host's calls into Lua; the outermost one starts the clock. A call may be
// made on a coroutine's thread (the handler's traceback); the hook of the host's main
// thread is the one put back.
class CallClock
{
public:
    explicit CallClock(lua_State* L) : m_state(L)
    {
        if (g_callDepth++ == 0) {
            g_callStart = std::chrono::steady_clock::now();
            g_stopping = false;
        }
    }
    ~CallClock()
    {
        if (--g_callDepth == 0 && g_stopping) {
            g_stopping = false;
            lua_sethook(MainThread(m_state), TimeLimitHook, LUA_MASKCOUNT, kInstructionsPerClockCheck);
        }
    }
    CallClock(const CallClock&) = delete;
    CallClock& operator=(const CallClock&) = delete;

private:
    static lua_State* MainThread(lua_State* L)
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
        lua_State* main = lua_tothread(L, -1);
        lua_pop(L, 1);
        return main ? main : L;
    }

    lua_State* m_state;
};

// A full collection, for a protected call.
int CollectAll(lua_State* L)
{
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

// A failed call that leaves much more memory than it found (a stack overflow's call
// frames: tens of megabytes that the collector keeps until its cycle ends, and whose size
// puts that end far off) is followed by a full collection.
constexpr int kFailedCallGrowthKb = 4096;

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
    lua_gc(m_state, LUA_GCSTOP, 0);
    lua_getglobal(m_state, "collectgarbage");
    lua_pushcclosure(m_state, &ScriptCollectGarbage, 1);
    lua_setglobal(m_state, "collectgarbage");
    lua_sethook(m_state, TimeLimitHook, LUA_MASKCOUNT, kInstructionsPerClockCheck);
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

void ScriptHost::SetCallTimeLimit(std::chrono::milliseconds limit)
{
    g_callTimeLimit = limit;
}

std::chrono::milliseconds ScriptHost::GetCallTimeLimit() const
{
    return g_callTimeLimit;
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
        int status = LUA_OK;
        // Loading allocates; its failure pushes the message, as a result of the protected call.
        if (Protected(
                [&](lua_State* L) {
                    status = isFile ? LoadScriptFile(L, pathOrText)
                                    : LoadScriptText(L, pathOrText.data(), pathOrText.size(), pathOrText.c_str());
                },
                0, 1)) {
            // No message handler: the traceback of a failure shows only the host's level.
            const int before = lua_gc(m_state, LUA_GCCOUNT, 0);
            if (status == LUA_OK)
                status = CallUnderLimit(m_state, 0, 0, 0);
            ok = status == LUA_OK;
            if (!ok) {
                ConsoleSink::Instance().ConsolePrint(ErrorText(m_state, -1));
                ConsoleSink::Instance().ShowConsole();
                ReportLuaErrorOn(m_state);
                lua_settop(m_state, top);
                CollectAfterFailure(before);
            }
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
    // A raw set: a script's metatable on the global table cannot raise an error here.
    Protected(
        [&](lua_State* L) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
            lua_pushlstring(L, name.data(), name.size());
            if (value.is_valid() && value.interpreter() == L)
                value.push(L);
            else
                lua_pushnil(L);
            lua_rawset(L, -3);
            lua_pop(L, 1);
        },
        0, 0);
}

luabind::object ScriptHost::GetGlobal(const std::string& name)
{
    DeferredCallQueue::Instance().RunPending();
    luabind::object value = Boundary<luabind::object>([&]() {
        if (!PushGlobal(name))
            return luabind::object();
        return luabind::object(luabind::from_stack(m_state, -1));
    });
    if (value.is_valid())
        return value;
    // A nil of the state: the default object belongs to no state.
    lua_pushnil(m_state);
    luabind::object nil(luabind::from_stack(m_state, -1));
    lua_pop(m_state, 1);
    return nil;
}

bool ScriptHost::RunRegistration(const std::function<void(lua_State*)>& registration)
{
    DeferredCallQueue::Instance().RunPending();
    return Boundary<bool>([&]() {
        const int top = lua_gettop(m_state);
        lua_rawgeti(m_state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
        const bool setAside = lua_getmetatable(m_state, top + 1) != 0;
        // Neither step allocates; the metatable waits on the stack.
        if (setAside) {
            lua_pushnil(m_state);
            lua_setmetatable(m_state, top + 1);
        }
        struct Restore
        {
            lua_State* L;
            int top;
            bool setAside;
            ~Restore()
            {
                if (setAside) {
                    lua_pushvalue(L, top + 2);
                    lua_setmetatable(L, top + 1);
                }
                lua_settop(L, top);
            }
        } restore{m_state, top, setAside};
        return Protected([&](lua_State* L) { registration(L); }, 0, 0);
    });
}

int ScriptHost::CallUnderLimit(lua_State* L, int nargs, int nresults, int handler)
{
    int status = LUA_OK;
    {
        CallClock clock(L);
        status = lua_pcall(L, nargs, nresults, handler);
    }
    if (CollectStepDue(L))
        RunCollector(L, CollectStepCall);
    return status;
}

bool ScriptHost::CallFunctionOnStack(int nargs, int nresults)
{
    const int function = lua_gettop(m_state) - nargs;
    lua_pushcfunction(m_state, &OnLuaPcallError);
    lua_insert(m_state, function);
    const int before = lua_gc(m_state, LUA_GCCOUNT, 0);
    const int status = CallUnderLimit(m_state, nargs, nresults, function);
    lua_remove(m_state, function);
    if (status == LUA_OK)
        return true;
    ReportFailedCall(m_state, status, true);
    lua_pop(m_state, 1);
    CollectAfterFailure(before);
    return false;
}

void ScriptHost::CollectAfterFailure(int countBefore)
{
    if (lua_gc(m_state, LUA_GCCOUNT, 0) - countBefore > kFailedCallGrowthKb)
        RunCollector(m_state, CollectAll);
}

void ScriptHost::RunCollector(lua_State* L, lua_CFunction collect)
{
    lua_pushcfunction(L, collect);
    const int status = lua_pcall(L, 0, 0, 0);
    if (status != LUA_OK) {
        ReportFailedCall(L, status, false);
        lua_pop(L, 1);
    }
}

void ScriptHost::ReportFailedCall(lua_State* L, int status, bool hadHandler)
{
    if (status == LUA_OK || (hadHandler && status == LUA_ERRRUN))
        return;
    ReportLuaErrorOn(L);
}

namespace {

// t[key] with Lua's own indexing (metamethods included) in a protected call under the
// host's error handler; pushTable pushes t (without allocating). Pushes the value and
// returns true, or reports the error and pushes nothing.
template <typename PushTable> bool PushIndexedProtected(lua_State* L, const std::string& key, PushTable pushTable)
{
    lua_pushcfunction(L, OnLuaPcallError);
    const int handler = lua_gettop(L);
    lua_pushcfunction(L, IndexNamed);
    pushTable();
    lua_pushlightuserdata(L, const_cast<std::string*>(&key));
    const int status = ScriptHost::CallUnderLimit(L, 2, 1, handler);
    lua_remove(L, handler);
    if (status == LUA_OK)
        return true;
    ScriptHost::ReportFailedCall(L, status, true);
    lua_pop(L, 1);
    return false;
}

} // namespace

bool ScriptHost::PushGlobal(const std::string& name)
{
    return PushIndexedProtected(m_state, name, [this]() { lua_rawgeti(m_state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS); });
}

bool ScriptHost::PushMember(const luabind::object& object, const std::string& name)
{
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

std::string ScriptHost::ErrorText(lua_State* L, int index)
{
    const int type = lua_type(L, index);
    if (type == LUA_TSTRING || type == LUA_TNUMBER)
        return ValueText(L, index);
    return std::string("(error object is a ") + lua_typename(L, type) + " value)";
}

void ScriptHost::ReportLuaErrorOn(lua_State* L)
{
    const int top = lua_gettop(L);
    if (top == 0)
        lua_pushnil(L);
    const int errorIndex = lua_gettop(L);
    const std::string message = ErrorText(L, errorIndex);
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
        // The text becomes a Lua string in a protected call; should that fail, the row is
        // written without a traceback.
        bool pushed = false;
        try {
            pushed = Protected([&](lua_State* L) { lua_pushlstring(L, text.data(), text.size()); }, 0, 1);
        } catch (...) {
        }
        if (pushed) {
            ReportLuaErrorOn(m_state);
        } else {
            ConsoleSink::Instance().ConsolePrint(text);
            ConsoleSink::Instance().ShowConsole();
            CGameLog::Error(BuildReport(text, ""));
        }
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

namespace ScriptHostDetail {

int RunProtectedPush(lua_State* L)
{
    auto* call = static_cast<SProtectedPush*>(lua_touserdata(L, 1));
    lua_remove(L, 1);
    // A C++ exception may not unwind through Lua's frames: it is kept and thrown again
    // once the protected call has returned.
    try {
        call->run(call->push, L);
    } catch (...) {
        call->failure = std::current_exception();
    }
    return lua_gettop(L);
}

} // namespace ScriptHostDetail
