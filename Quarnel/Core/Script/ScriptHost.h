#pragma once
// The one Lua state and the only way into it. Every operation except Instance first runs
// the deferred calls (DeferredCallQueue::RunPending), so the script API is registered
// before the first script runs.
//
// Script failures never leave the host: a syntax or runtime error, an error raised by a
// script, a call of a missing function or a result that cannot be converted is printed as
// a console line and written as an Error row of the game log (ReportLuaError), and the
// caller gets false, nothing, or the result type's default. No C++ exception crosses a Lua
// frame and no Lua error unwinds C++ frames: Boundary is the one place where the engine's
// calls into Lua are caught.
//
// A collector step may run a script's finaliser, and a finaliser may raise an error. The
// host therefore makes every Lua API call that can allocate (and so take a step) inside a
// protected call, and a finaliser's error is reported like any other script error.
//
// A script call that runs longer than the call time limit (10 seconds unless set) without
// returning is stopped with an error naming where it was, and the caller goes on.
//
// Main thread only. The host is created on first use and closed at exit, after main
// returns (closing the state runs the finalisers of every Lua-held object).

extern "C" {
#include <lua.h>
}

#include "Quarnel/Core/Script/DeferredCallQueue.h"
#include "Quarnel/Core/Script/ObjectHandle.h"

#include <luabind/detail/call_function.hpp>
#include <luabind/object.hpp>

#include <chrono>
#include <exception>
#include <functional>
#include <string>
#include <type_traits>

class ScriptHost
{
public:
    static ScriptHost& Instance();

    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    lua_State* GetLuaState();

    // Run a file (read through the path resolver, named as given) or a text (named by the
    // text itself) as a chunk without arguments. False when it failed to load or run.
    bool DoFile(const std::string& path);
    bool DoString(const std::string& text);

    // The global function of that name, or the object's member of that name with the
    // object as its argument; no results.
    void CallFunction(const std::string& name);
    void CallMethod(const luabind::object& object, const std::string& name);

    // Converted by luabind: a registered class pointer, a number, a string or a Lua object.
    template <typename T> void SetGlobal(const std::string& name, const T& value);
    void SetGlobal(const std::string& name, const char* value);
    void SetGlobal(const std::string& name, const luabind::object& value);

    // The global's value as a script reads it (metamethods of the global table run); a
    // failed read is reported and gives nil.
    luabind::object GetGlobal(const std::string& name);

    // Runs a registration of script classes made after scripts have run, in a protected
    // call, with the global table's metatable set aside meanwhile: luabind reads and
    // writes globals with metamethods, and a script's metatable must not fail them (a Lua
    // error would unwind luabind's frames without their destructors). A failure is
    // reported; false then.
    bool RunRegistration(const std::function<void(lua_State*)>& registration);

    // Calls a global function (or a method of a Lua object) and converts its first result
    // to R; on any failure returns R's default (an empty string, a nil object, null).
    template <typename R, typename... Args> R ScriptCall(const std::string& name, const Args&... args);
    template <typename R, typename... Args>
    R ScriptCall(const luabind::object& object, const std::string& method, const Args&... args);

    // Reports the error value on top of the stack: a console line with its text, then an
    // Error row "Lua error:" with the text and the traceback. Leaves the stack as it was.
    void ReportLuaError();

    // How long a call into Lua may run before it is stopped.
    void SetCallTimeLimit(std::chrono::milliseconds limit);
    std::chrono::milliseconds GetCallTimeLimit() const;

    // The text of an error value, without touching the collector: strings and numbers as
    // they read, anything else by its type.
    static std::string ErrorText(lua_State* L, int index);

    // A protected call of the function below the nargs arguments on top, under the call
    // time limit; handler as for lua_pcall. Returns lua_pcall's status.
    static int CallUnderLimit(lua_State* L, int nargs, int nresults, int handler);

    // Reports a failed protected call's error value (on top; the stack is left as it was),
    // unless the call's message handler has already done so: with the host's handler, a
    // runtime error is reported where it happens, while a finaliser's error, a memory
    // error or an error in the handler never reaches it.
    static void ReportFailedCall(lua_State* L, int status, bool hadHandler);

private:
    friend int OnLuaPcallError(lua_State* L);

    ScriptHost();
    ~ScriptHost();
    static void DestroyInstance();

    static void ReportLuaErrorOn(lua_State* L);
    // Pushes the text as an error value, reports it and pops it.
    void ReportFailureText(const std::string& text) noexcept;
    static std::string CastFailedText(const luabind::cast_failed& failure);

    // Runs push in a protected call with nargs values from the top of the stack as its
    // stack: every allocation it makes, and the collector steps they take, stay inside.
    // On success what push leaves is on the stack (nresults values, or all with
    // LUA_MULTRET); a Lua failure is reported and leaves nothing; a C++ exception of push
    // is thrown again here.
    template <typename Push> bool Protected(Push&& push, int nargs = 0, int nresults = LUA_MULTRET);

    // Push the global of that name, or the object's member, looked up in a protected call
    // (metamethods run); a failed lookup is reported and pushes nothing.
    bool PushGlobal(const std::string& name);
    bool PushMember(const luabind::object& object, const std::string& name);
    void SetGlobalObject(const std::string& name, const luabind::object& value);
    bool DoChunk(bool isFile, const std::string& pathOrText);

    // With the function on top: pushes the arguments, calls it under the host's handler
    // and converts its first result.
    template <typename R, typename... Args> R CallPushed(const Args&... args);
    // Calls the function below the nargs arguments on top; false (reported) on failure.
    bool CallFunctionOnStack(int nargs, int nresults);
    // After a failed call: a full collection when the state grew by much since before (in KB).
    void CollectAfterFailure(int countBefore);
    // Runs a collector function in a protected call; a finaliser's error is reported.
    static void RunCollector(lua_State* L, lua_CFunction collect);

    // The boundary: runs body, which calls into Lua through luabind; luabind and C++
    // failures are reported, the stack is restored, and R's default is returned.
    template <typename R, typename Body> R Boundary(Body&& body) noexcept;

    lua_State* m_state = nullptr;
};

// luabind's protected-call error callback: runs as the message handler at the point of
// failure, reports the error and keeps the error value as the call's result.
int OnLuaPcallError(lua_State* L);

namespace ScriptHostDetail {

struct SProtectedPush
{
    void (*run)(void* push, lua_State* L);
    void* push;
    std::exception_ptr failure;
};

// The C function of ScriptHost::Protected: its first argument is the SProtectedPush.
int RunProtectedPush(lua_State* L);

// luabind's proxies of a table field refer to the stack slots of the frame they were made
// in: they are read into objects before the arguments are pushed in a call of their own.
template <typename T> decltype(auto) StableArgument(const T& argument)
{
    if constexpr (luabind::value_wrapper_traits<T>::is_specialized::value && !std::is_same_v<T, luabind::object>)
        return luabind::object(const_cast<T&>(argument));
    else
        return (argument);
}

} // namespace ScriptHostDetail

template <typename Push> bool ScriptHost::Protected(Push&& push, int nargs, int nresults)
{
    using PushType = std::remove_reference_t<Push>;
    ScriptHostDetail::SProtectedPush call{[](void* p, lua_State* L) { (*static_cast<PushType*>(p))(L); }, &push,
                                          nullptr};
    // Neither push allocates: no collector step can run before the protected call.
    lua_pushcfunction(m_state, &ScriptHostDetail::RunProtectedPush);
    lua_pushlightuserdata(m_state, &call);
    lua_insert(m_state, -2 - nargs);
    lua_insert(m_state, -2 - nargs);
    const int status = lua_pcall(m_state, nargs + 1, nresults, 0);
    if (status != LUA_OK) {
        ReportFailedCall(m_state, status, false);
        lua_pop(m_state, 1);
    }
    if (call.failure)
        std::rethrow_exception(call.failure);
    return status == LUA_OK;
}

template <typename R, typename Body> R ScriptHost::Boundary(Body&& body) noexcept
{
    const int top = lua_gettop(m_state);
    try {
        if constexpr (std::is_void_v<R>) {
            body();
            lua_settop(m_state, top);
            return;
        } else {
            R result = body();
            lua_settop(m_state, top);
            return result;
        }
    } catch (const luabind::error&) {
        // Already reported by the error callback; the error value is dropped below.
    } catch (const luabind::cast_failed& failure) {
        ReportFailureText(CastFailedText(failure));
    } catch (const std::exception& failure) {
        ReportFailureText(std::string("C++ exception: ") + failure.what());
    } catch (...) {
        ReportFailureText("C++ exception of unknown type");
    }
    lua_settop(m_state, top);
    if constexpr (!std::is_void_v<R>)
        return R();
}

template <typename T> void ScriptHost::SetGlobal(const std::string& name, const T& value)
{
    DeferredCallQueue::Instance().RunPending();
    Boundary<void>([&]() {
        const auto& stable = ScriptHostDetail::StableArgument(value);
        // A raw set: a script's metatable on the global table cannot raise an error here.
        Protected(
            [&](lua_State* L) {
                lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
                lua_pushlstring(L, name.data(), name.size());
                luabind::detail::convert_to_lua(L, stable);
                lua_rawset(L, -3);
                lua_pop(L, 1);
            },
            0, 0);
    });
}

template <typename R, typename... Args> R ScriptHost::CallPushed(const Args&... args)
{
    // The conversions of the arguments may allocate: they are pushed in a protected call.
    if (!Protected([&](lua_State* L) {
            (void)L;
            (luabind::detail::convert_to_lua(L, args), ...);
        }))
        return R();
    if (!CallFunctionOnStack(static_cast<int>(sizeof...(Args)), std::is_void_v<R> ? 0 : 1))
        return R();
    if constexpr (!std::is_void_v<R>) {
        R result{};
        // The result is converted in a protected call too; a value that cannot be
        // converted throws luabind::cast_failed out of it.
        Protected(
            [&](lua_State* L) {
                luabind::object value(luabind::from_stack(L, 1));
                result = luabind::object_cast<R>(value);
            },
            1, 0);
        return result;
    }
}

template <typename R, typename... Args> R ScriptHost::ScriptCall(const std::string& name, const Args&... args)
{
    DeferredCallQueue::Instance().RunPending();
    return Boundary<R>([&]() -> R {
        if (!PushGlobal(name))
            return R();
        return CallPushed<R>(ScriptHostDetail::StableArgument(args)...);
    });
}

template <typename R, typename... Args>
R ScriptHost::ScriptCall(const luabind::object& object, const std::string& method, const Args&... args)
{
    DeferredCallQueue::Instance().RunPending();
    return Boundary<R>([&]() -> R {
        if (!PushMember(object, method))
            return R();
        return CallPushed<R>(object, ScriptHostDetail::StableArgument(args)...);
    });
}
