#pragma once
// A callback that calls a Lua function by name with its argument, or, when it holds a Lua
// object that is neither nil nor false, that object's method of the name (object first).
// Script errors, a missing function included, are reported by the script host and
// dropped: Invoke always returns normally. Bound to no target. Main thread only; the Lua
// object must not outlive the script host.

#include "Quarnel/Core/InvocationArg.h"
#include "Quarnel/Core/Script/ScriptHost.h"

#include <luabind/object.hpp>

#include <string>

namespace Quarnel {

template <typename T> class CScriptInvocationArg : public CInvocationArg<T>
{
public:
    explicit CScriptInvocationArg(const std::string& functionName) : m_functionName(functionName) {}
    CScriptInvocationArg(const std::string& functionName, const luabind::object& object)
        : m_functionName(functionName), m_object(object)
    {
    }
    CScriptInvocationArg(const CScriptInvocationArg&) = delete;
    CScriptInvocationArg& operator=(const CScriptInvocationArg&) = delete;

    void Invoke(T argument) override
    {
        if (HasObject())
            ScriptHost::Instance().ScriptCall<void>(m_object, m_functionName, argument);
        else
            ScriptHost::Instance().ScriptCall<void>(m_functionName, argument);
    }

    const std::string& GetFunctionName() const { return m_functionName; }

private:
    bool HasObject() const
    {
        if (!m_object.is_valid() || !m_object.interpreter())
            return false;
        int type = luabind::type(m_object);
        if (type == LUA_TNIL)
            return false;
        if (type == LUA_TBOOLEAN) {
            m_object.push(m_object.interpreter());
            bool value = lua_toboolean(m_object.interpreter(), -1) != 0;
            lua_pop(m_object.interpreter(), 1);
            return value;
        }
        return true;
    }

    std::string m_functionName;
    luabind::object m_object;
};

} // namespace Quarnel
