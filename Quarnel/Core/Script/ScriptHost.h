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
// Main thread only. The host is created on first use and closed at exit, after main
// returns (closing the state runs the finalisers of every Lua-held object).

extern "C" {
#include <lua.h>
}

#include "Quarnel/Core/Script/DeferredCallQueue.h"
#include "Quarnel/Core/Script/ObjectHandle.h"

#include <luabind/detail/call_function.hpp>
#include <luabind/object.hpp>

#include <exception>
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

    // Calls a global function (or a method of a Lua object) and converts its first result
    // to R; on any failure returns R's default (an empty string, a nil object, null).
    template <typename R, typename... Args> R ScriptCall(const std::string& name, const Args&... args);
    template <typename R, typename... Args>
    R ScriptCall(const luabind::object& object, const std::string& method, const Args&... args);

    // Reports the error value on top of the stack: a console line with its text, then an
    // Error row "Lua error:" with the text and the traceback. Leaves the stack as it was.
    void ReportLuaError();

private:
    friend int OnLuaPcallError(lua_State* L);

    ScriptHost();
    ~ScriptHost();
    static void DestroyInstance();

    static void ReportLuaErrorOn(lua_State* L);
    // Pushes the text as an error value, reports it and pops it.
    void ReportFailureText(const std::string& text) noexcept;
    static std::string CastFailedText(const luabind::cast_failed& failure);

    // Push the global of that name, or the object's member, looked up in a protected call
    // (metamethods run); a failed lookup is reported and pushes nothing.
    bool PushGlobal(const std::string& name);
    bool PushMember(const luabind::object& object, const std::string& name);
    void SetGlobalObject(const std::string& name, const luabind::object& value);
    bool DoChunk(bool isFile, const std::string& pathOrText);

    // The boundary: runs body, which calls into Lua through luabind; luabind and C++
    // failures are reported, the stack is restored, and R's default is returned.
    template <typename R, typename Body> R Boundary(Body&& body) noexcept;

    lua_State* m_state = nullptr;
};

// luabind's protected-call error callback: runs as the message handler at the point of
// failure, reports the error and keeps the error value as the call's result.
int OnLuaPcallError(lua_State* L);

template <typename R, typename Body> R ScriptHost::Boundary(Body&& body) noexcept
{
    const int top = lua_gettop(m_state);
    try {
        return body();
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
    Boundary<void>([&]() { SetGlobalObject(name, luabind::object(m_state, value)); });
}

template <typename R, typename... Args> R ScriptHost::ScriptCall(const std::string& name, const Args&... args)
{
    DeferredCallQueue::Instance().RunPending();
    return Boundary<R>([&]() -> R {
        if (!PushGlobal(name))
            return R();
        luabind::object function(luabind::from_stack(m_state, -1));
        lua_pop(m_state, 1);
        if constexpr (std::is_void_v<R>)
            luabind::call_function<void>(function, args...);
        else
            return luabind::call_function<R>(function, args...);
    });
}

template <typename R, typename... Args>
R ScriptHost::ScriptCall(const luabind::object& object, const std::string& method, const Args&... args)
{
    DeferredCallQueue::Instance().RunPending();
    return Boundary<R>([&]() -> R {
        if (!PushMember(object, method))
            return R();
        luabind::object function(luabind::from_stack(m_state, -1));
        lua_pop(m_state, 1);
        if constexpr (std::is_void_v<R>)
            luabind::call_function<void>(function, object, args...);
        else
            return luabind::call_function<R>(function, object, args...);
    });
}
