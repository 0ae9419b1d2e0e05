#include "Quarnel/Core/Timer/TimerScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/Timer/Timer.h"

#include <luabind/luabind.hpp>

bool RegisterTimerScriptApi()
{
    lua_State* L = ScriptHost::Instance().GetLuaState();
    luabind::module(L)[luabind::class_<Quarnel::Timer>("Timer").def("Clear", &Quarnel::Timer::Clear)];
    return true;
}
