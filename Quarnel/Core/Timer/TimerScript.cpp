#include "Quarnel/Core/Timer/TimerScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/Timer/Timer.h"
#include "Quarnel/Core/Timer/TimerHandle.h"

#include <luabind/luabind.hpp>

#include <stdexcept>

namespace {

// A script may hold a timer whose owner has gone: its conversion fails (TimerHandle.h); a
// null object is refused here.
void ClearTimer(Quarnel::Timer* timer)
{
    if (!Quarnel::Timer::IsLive(timer))
        throw std::runtime_error("Timer:Clear on a timer that no longer exists");
    timer->Clear();
}

} // namespace

bool RegisterTimerScriptApi()
{
    lua_State* L = ScriptHost::Instance().GetLuaState();
    luabind::module(L)[luabind::class_<Quarnel::Timer>("Timer").def("Clear", &ClearTimer)];
    return true;
}
