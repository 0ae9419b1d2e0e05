#include "src/Base/GameScriptApi.h"

#include "Quarnel/Audio/AudioScriptFunctions.h"
#include "Quarnel/Core/Script/ScriptHost.h"

#include <luabind/luabind.hpp>

bool RegisterGameScriptApi()
{
    lua_State* L = ScriptHost::Instance().GetLuaState();
    luabind::module(L)[AudioScriptFunctions()];
    return true;
}

// The module declares functions only, none of which the documented order names (the
// order lists classes); GameScriptApiTest checks that they are script globals.
const SScriptModule& GameScriptApiModule()
{
    static const SScriptModule module = {{}, {}, &RegisterGameScriptApi};
    return module;
}

const char* const kGameScriptAudioFunctions[8] = {"PlaySound",
                                                  "PlayMusic",
                                                  "StopMusic",
                                                  "LoadSound",
                                                  "LoadMusic",
                                                  "SetMusicFadeRate",
                                                  "GetCurrentMusicTrackName",
                                                  "GetCurrentMusicTrackDuration"};
