#include "src/Base/GameScriptApi.h"

#include "Quarnel/Audio/AudioScriptFunctions.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/ParticleSystemScriptClasses.h"

#include <luabind/luabind.hpp>

bool RegisterGameScriptApi()
{
    lua_State* L = ScriptHost::Instance().GetLuaState();
    luabind::module(L)[AudioScriptFunctions(), ParticleSystemScriptClasses()];
    return true;
}

const SScriptModule& GameScriptApiModule()
{
    static const SScriptModule module = {{"PlaySound", "PlayMusic", "StopMusic", "LoadSound", "LoadMusic",
                                          "SetMusicFadeRate", "GetCurrentMusicTrackName",
                                          "GetCurrentMusicTrackDuration", "hgeParticleSystem", "hgeParticleSystemInfo"},
                                         {},
                                         &RegisterGameScriptApi};
    return module;
}
