/*
 * Builds a single luabind scope that makes the game manager, its profile list and a set of free
 * functions known to Lua. Building it changes no Lua state; the caller has to place the returned
 * scope in a module. Small adapters stand between Lua and the caching functions, which take a
 * resource manager as their first argument: the adapters supply the process-wide one, so scripts
 * pass only names and numbers. The remaining functions are bound as they are.
 */
#include "src/Base/GameManager/GameManagerScript.h"

#include "Quarnel/Core/Timer/TimerHandle.h"
#include "src/Base/GameManager/GameManager.h"
#include "src/Base/GameManager/GameScriptFunctions.h"

#include <luabind/luabind.hpp>

#include <stdexcept>
#include <vector>

namespace {

using PlayerList = std::vector<Quarnel::SPlayer*>;

// Indices from 0; one at or past the size is a script error.
Quarnel::SPlayer* GetListedPlayer(const PlayerList& list, unsigned index)
{
    // operator[] checks nothing itself, so this test has to come first. With three players index 2
    // passes and index 3 throws; an empty list refuses index 0 as well. luabind turns the
    // exception into a Lua error.
    if (index >= list.size())
        throw std::out_of_range("vector_players:get index out of range");
    return list[index];
}

unsigned ListSize(const PlayerList& list)
{
    // Narrowed to the index type of GetListedPlayer, so a script can loop from 0 to size - 1.
    return static_cast<unsigned>(list.size());
}

Quarnel::CResourceManager& Resources()
{
    // Asked for anew at each call, so the adapters keep no pointer of their own. The instance must
    // exist before a script calls one of them.
    return *Quarnel::CResourceManager::Instance();
}

bool ScriptPreCacheTexture(const std::string& file)
{
    return PreCacheTexture(Resources(), file);
}

void ScriptPreCacheDirectory(const std::string& folder)
{
    PreCacheDirectory(Resources(), folder);
}

void ScriptPreCacheFont(const std::string& file)
{
    PreCacheFont(Resources(), file);
}

void ScriptSetFontSettings(const std::string& font, float tracking, float spacing, const std::string& colour)
{
    SetFontSettings(Resources(), font, tracking, spacing, colour);
}

void ScriptSetFontSettingsWhite(const std::string& font, float tracking, float spacing)
{
    // The default colour belongs to the C++ declaration and is lost once a function is bound by
    // pointer, so Lua needs this second function for the form with three arguments.
    SetFontSettings(Resources(), font, tracking, spacing);
}

} // namespace

luabind::scope GameManagerScriptApi()
{
    using namespace luabind;
    // The comma operators join the declarations into one scope. SetFontSettings is declared twice,
    // and luabind chooses by the arguments: four reach the version with a colour, three the white
    // one.
    return class_<PlayerList>("vector_players")
               .def(constructor<>())
               .def("get", &GetListedPlayer)
               .def("size", &ListSize),
           class_<CGameManager, Quarnel::CScreenController>("CGameManager")
               .def("GetPlayer", &CGameManager::GetPlayer)
               .def("GetCurrPlayer", &CGameManager::GetCurrPlayer)
               .def("SetCurrPlayer", &SetCurrPlayer)
               .def("AddPlayer", &CGameManager::AddPlayer)
               .def("DeletePlayer", &CGameManager::DeletePlayer)
               .def("GetProfilesCount", &CGameManager::GetProfilesCount)
               .def("GetPlayers", &CGameManager::GetPlayers)
               .def("IsDebugTasksMode", &CGameManager::IsDebugTasksMode)
               .def("SavePlayers", &CGameManager::SavePlayers)
               .def("GetMusicVolume", &CGameManager::GetMusicVolume)
               .def("SetMusicVolume", &CGameManager::SetMusicVolume)
               .def("GetSoundVolume", &CGameManager::GetSoundVolume)
               .def("SetSoundVolume", &CGameManager::SetSoundVolume)
               .def("SetFullScreen", &CGameManager::SetFullScreen)
               .def("GetFullScreen", &CGameManager::GetFullScreen)
               .def("GetShowCustomCursor", &CGameManager::GetShowCustomCursor)
               .def("SetShowCustomCursor", &CGameManager::SetShowCustomCursor)
               .def_readwrite("last_players_load_result_", &CGameManager::last_players_load_result_),
           def("GetGameManager", &CGameManager::Instance),
           def("Timer", &DelayScriptFunctionCall),
           def("TimerDoString", &DelayScriptDoString),
           def("GTimerDoString", &DelayGlobalScriptDoString),
           def("GTimerPause", &GlobalTimerPause),
           def("GTimerContinue", &GlobalTimerContinue),
           def("GTimerPaused", &GlobalTimerPaused),
           def("GTimerClear", &GlobalTimerClear),
           def("Log", &ScriptLog),
           def("LogInt", &ScriptLogInt),
           def("LogFloat", &ScriptLogFloat),
           def("GetString", &GetLocalizedString),
           def("GetRandomFloat", &GetRandomFloat),
           def("GetMousePos", &GetMousePos),
           def("PrintEntityList", &PrintEntityList),
           def("PreCacheTexture", &ScriptPreCacheTexture),
           def("PreCacheDirectory", &ScriptPreCacheDirectory),
           def("PreCacheFont", &ScriptPreCacheFont),
           def("SetFontSettings", &ScriptSetFontSettings),
           def("SetFontSettings", &ScriptSetFontSettingsWhite);
}
