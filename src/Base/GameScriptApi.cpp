/*
 * Gathers the script bindings of several modules into one luabind registration and describes them
 * in a module record. The record carries the address of RegisterGameScriptApi, so whoever holds it
 * can run the registration later; building the record registers nothing.
 */
#include "src/Base/GameScriptApi.h"

#include "Quarnel/Audio/AudioScriptFunctions.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/ScriptUtilityFunctionsScript.h"
#include "Quarnel/Core/ValueClassesScript.h"
#include "Quarnel/Scene/AnimationEffector.h"
#include "Quarnel/Scene/EntityScriptSupport.h"
#include "Quarnel/Scene/ParticleSystemScriptClasses.h"
#include "Quarnel/Scene/PositionSpline.h"
#include "Quarnel/Scene/SpriteEntityScript.h"
#include "src/Base/GameManager/GameManagerScript.h"
#include "src/Base/GlobalScriptFunctions.h"

#include "Kit/hgeVector.h"

#include <luabind/luabind.hpp>

namespace {

// Script-facing wrapper that checks the effector before the engine function of the same name uses
// it. The end point p3 comes before the second control point c2 here, and scripts must pass them
// in that order.
void MakePositionKeysBySpline(PelfroFramework::CAnimationEffector* effector, const hgeVector& p0, const hgeVector& c1,
                              const hgeVector& p3, const hgeVector& c2, unsigned steps, float duration, float start)
{
    Quarnel::ScriptSupport::RequireLiveOrNull(effector);
    // The Quarnel:: qualification is needed: without it the call would find this wrapper and
    // recurse.
    Quarnel::MakePositionKeysBySpline(effector, p0, c1, p3, c2, steps, duration, start);
}

} // namespace

bool RegisterGameScriptApi()
{
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // The bindings land in the Lua state's global namespace, since module gets no name. luabind
    // must already be open on this state. The result is true whenever the call returns, so it says
    // nothing about single bindings.
    luabind::module(L)[ValueClassesScriptApi(), ScriptUtilityScriptFunctions(), AudioScriptFunctions(),
                       ParticleSystemScriptClasses(), SpriteEntityScriptClass(), GameManagerScriptApi(),
                       GlobalScriptFunctions(), luabind::def("MakePositionKeysBySpline", &MakePositionKeysBySpline)];
    return true;
}

const SScriptModule& GameScriptApiModule()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The names are plain text that the compiler cannot check against the bindings above; a
    // binding added or renamed there needs its entry changed here by hand.
    static const SScriptModule module = {{"PlaySound", "PlayMusic", "StopMusic", "LoadSound", "LoadMusic",
                                          "SetMusicFadeRate", "GetCurrentMusicTrackName",
                                          "GetCurrentMusicTrackDuration", "Vector", "Rect", "Engine", "GetEngine",
                                          "vector_string", "ToolInfo", "vector_tool_info", "IsDebugMode",
                                          "IsBuildForCustomerMode", "ExplodeString", "fix_angle", "Input_GetKeyState",
                                          "GetAnimation", "ParseToolsDirectory", "ExtractFileExtention",
                                          "ExtractFileName", "ExtractFilePath", "IsFileExists", "ParseDirectory",
                                          "CGameManager", "vector_players", "GetGameManager", "TimerDoString",
                                          "GTimerDoString", "GTimerPause", "GTimerContinue", "GTimerPaused",
                                          "GTimerClear", "Log", "LogInt", "LogFloat", "GetString", "GetRandomFloat",
                                          "GetMousePos", "PrintEntityList", "PreCacheTexture", "PreCacheDirectory",
                                          "PreCacheFont", "SetFontSettings", "hgeParticleSystem",
                                          "hgeParticleSystemInfo", "SpriteEntity", "CreateAnimation", "SetFocusTo",
                                          "ReleaseFocus", "MakePositionKeysBySpline"},
                                         {"CEntity"},
                                         &RegisterGameScriptApi};
    return module;
}
