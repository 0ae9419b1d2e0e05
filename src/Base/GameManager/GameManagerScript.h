#pragma once
// The game manager's part of the global script API, for the game's global module to
// declare: the class "CGameManager" with its methods and the property
// "last_players_load_result_", the profile list class "vector_players", and the functions
// "GetGameManager", "Timer", "TimerDoString", "GTimerDoString", "GTimerPause",
// "GTimerContinue", "GTimerPaused", "GTimerClear", and the functions of
// GameScriptFunctions.h: "Log", "LogInt", "LogFloat", "GetString", "GetRandomFloat",
// "GetMousePos", "PrintEntityList", "PreCacheTexture", "PreCacheDirectory", "PreCacheFont"
// and "SetFontSettings" (with and without a colour).
//
// The function "Timer" is declared after the core's class "Timer" and takes its place as
// the global "Timer"; timers that objects hand out keep the class's methods.

#include "Quarnel/Core/Script/ObjectHandle.h"

#include <luabind/object.hpp>
#include <luabind/scope.hpp>

class CGameManager;

luabind::scope GameManagerScriptApi();

// The manager as scripts hold it: a handle, dead once the manager is destroyed.
Quarnel::ScriptSupport::SHandleToMake<CGameManager> GameManagerHandle(CGameManager* manager);
