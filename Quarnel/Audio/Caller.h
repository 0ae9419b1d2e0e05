#pragma once
// The end-of-music callback of scripts: the name of a global Lua function, or of a method
// together with the Lua object it belongs to. Invoking it makes one call through the
// script host, which reports a missing function or a script error (console line and Error
// row) and never lets it propagate. The name is looked up only when the call is made.
// Copies share the object reference. Main thread only; must be released before the
// script host closes (tracks are deleted with the engine, before that).

#include <luabind/object.hpp>

#include <string>

class caller
{
public:
    explicit caller(const std::string& functionName);
    caller(const std::string& methodName, const luabind::object& object);

    void operator()() const;

    const std::string& GetName() const { return m_name; }
    bool HasObject() const { return m_hasObject; }

private:
    std::string m_name;
    luabind::object m_object;
    bool m_hasObject = false;
};
