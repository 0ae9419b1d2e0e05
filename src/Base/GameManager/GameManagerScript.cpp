#include "src/Base/GameManager/GameManagerScript.h"

#include "src/Base/GameManager/GameManager.h"

#include <luabind/luabind.hpp>

#include <stdexcept>
#include <vector>

namespace {

using PlayerList = std::vector<Quarnel::SPlayer*>;

// Indices from 0; one at or past the size is a script error.
Quarnel::SPlayer* GetListedPlayer(const PlayerList& list, unsigned index)
{
    if (index >= list.size())
        throw std::out_of_range("vector_players:get index out of range");
    return list[index];
}

unsigned ListSize(const PlayerList& list)
{
    return static_cast<unsigned>(list.size());
}

} // namespace

luabind::scope GameManagerScriptApi()
{
    using namespace luabind;
    return class_<PlayerList>("vector_players")
               .def(constructor<>())
               .def("get", &GetListedPlayer)
               .def("size", &ListSize),
           class_<CGameManager>("CGameManager")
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
           def("LogFloat", &ScriptLogFloat);
}
