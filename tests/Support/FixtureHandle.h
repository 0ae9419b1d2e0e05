#pragma once
// A test's own object handed to Lua as a handle that always finds it: the test keeps the
// object alive for as long as the script may use it.

#include "Quarnel/Core/Script/ObjectHandle.h"
#include "Quarnel/Core/Script/ScriptHost.h"

template <class T> luabind::object FixtureHandle(T* object)
{
    return Quarnel::ScriptSupport::HandleObject<T>(ScriptHost::Instance().GetLuaState(),
                                                   [object]() -> T* { return object; });
}
