/*
 * Binds the game manager, its profile list and the game's free functions to Lua through luabind.
 * No wrapper hands a script a bare pointer: managers and players go out as handles that ask
 * CGameManager::IsLive when they are resolved, so one a script keeps past the manager's end
 * resolves to null. The resource wrappers fill in the process-wide resource manager, which script
 * calls do not pass. GameManagerScriptApi only builds the description of all this; names appear in
 * Lua once the caller declares it in a module.
 */
#include "src/Base/GameManager/GameManagerScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/Timer/TimerHandle.h"
#include "Quarnel/GUI/ScreenController.h"
#include "src/Base/GameManager/GameManager.h"
#include "src/Base/GameManager/GameScriptFunctions.h"

#include <luabind/luabind.hpp>

#include <stdexcept>
#include <vector>

namespace {

using Quarnel::SPlayer;
using Quarnel::ScriptSupport::HandleObject;

// Scripts get a copy of the profile list, tied to the manager it came from.
struct SPlayerList
{
    // Null in a list that a script constructs itself; such a list is also empty, so "get" fails on
    // its index before the manager matters.
    CGameManager* manager = nullptr;
    // Borrowed pointers: the records belong to the manager, so they may be followed only while it
    // is live.
    std::vector<SPlayer*> players;
};

lua_State* LuaState()
{
    return ScriptHost::Instance().GetLuaState();
}

// The manager keeps every record it made until it goes (also a deleted profile's), so a
// player's handle lives as long as its manager.
luabind::object PlayerObject(CGameManager* manager, SPlayer* player)
{
    // The liveness test runs at each resolve, not when the handle is made. A null player is
    // allowed and gives a handle that resolves to null.
    return HandleObject<SPlayer>(LuaState(), [manager, player]() -> SPlayer* {
        return player && CGameManager::IsLive(manager) ? player : nullptr;
    });
}

// Indices from 0; one at or past the size is a script error.
luabind::object GetListedPlayer(const SPlayerList& list, unsigned index)
{
    // With three players, 0 to 2 pass and 3 throws; an empty list refuses every index. luabind
    // turns the exception into a Lua error.
    if (index >= list.players.size())
        throw std::out_of_range("vector_players:get index out of range");
    // Without this test a list that outlived its manager would still hand out a handle, and the
    // script would learn of it only on using the player.
    if (list.manager && !CGameManager::IsLive(list.manager))
        Quarnel::ScriptSupport::ThrowGone();
    return PlayerObject(list.manager, list.players[index]);
}

unsigned ListSize(const SPlayerList& list)
{
    return static_cast<unsigned>(list.players.size());
}

luabind::object GetPlayer(CGameManager& manager, const std::string& name)
{
    // A name that matches no profile arrives here as null and still becomes a handle, one that
    // resolves to null.
    return PlayerObject(&manager, manager.GetPlayer(name));
}

luabind::object GetCurrPlayer(CGameManager& manager)
{
    return PlayerObject(&manager, manager.GetCurrPlayer());
}

SPlayerList GetPlayers(CGameManager& manager)
{
    // The vector is copied, so a script can add or delete profiles while it walks the list without
    // its indices shifting.
    return SPlayerList{&manager, manager.GetPlayers()};
}

luabind::object GetGameManager()
{
    // Instance() makes the manager on first use, so this call from a script can be the one that
    // constructs it.
    return luabind::object(LuaState(), GameManagerHandle(CGameManager::Instance()));
}

Quarnel::CResourceManager& Resources()
{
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
    // A function pointer carries no default arguments, so the form without a colour needs a
    // function of its own to bind.
    SetFontSettings(Resources(), font, tracking, spacing);
}

} // namespace

luabind::scope GameManagerScriptApi()
{
    using namespace luabind;
    // The entries that point to free functions taking CGameManager& first, such as SetCurrPlayer,
    // are called as methods, with the object as that argument. "SetFontSettings" is registered
    // twice and luabind chooses by the arguments: four with a colour, three without.
    return class_<SPlayerList>("vector_players")
               .def(constructor<>())
               .def("get", &GetListedPlayer)
               .def("size", &ListSize),
           class_<CGameManager, Quarnel::CScreenController>("CGameManager")
               .def("GetPlayer", &GetPlayer)
               .def("GetCurrPlayer", &GetCurrPlayer)
               .def("SetCurrPlayer", &SetCurrPlayer)
               .def("AddPlayer", &CGameManager::AddPlayer)
               .def("DeletePlayer", &CGameManager::DeletePlayer)
               .def("GetProfilesCount", &CGameManager::GetProfilesCount)
               .def("GetPlayers", &GetPlayers)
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
           def("GetGameManager", &GetGameManager),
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

Quarnel::ScriptSupport::SHandleToMake<CGameManager> GameManagerHandle(CGameManager* manager)
{
    // Captures the pointer without owning the manager, so a handle held by a script does not keep
    // it alive.
    return {[manager]() -> CGameManager* { return CGameManager::IsLive(manager) ? manager : nullptr; }};
}
