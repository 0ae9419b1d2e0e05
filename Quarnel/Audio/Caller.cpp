/*
 * Stores a Lua name, with or without an object, and calls it later through the script host; the
 * constructor used decides between function and method call.
 */
#include "Quarnel/Audio/Caller.h"

#include "Quarnel/Core/Script/ScriptHost.h"

caller::caller(const std::string& functionName) : m_name(functionName) {}

caller::caller(const std::string& methodName, const luabind::object& object)
    : m_name(methodName), m_object(object), m_hasObject(true)
{
}

void caller::operator()() const
{
    if (m_hasObject)
        ScriptHost::Instance().CallMethod(m_object, m_name);
    else
        ScriptHost::Instance().CallFunction(m_name);
}
