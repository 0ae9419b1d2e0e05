/*
 * Binds SPlayer's name and gameState, but not its preferences, to Lua; scripts can use gameState
 * only once CGameState is registered as well.
 */
#include "Quarnel/Saving/PlayerScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Saving/Player.h"

#include <luabind/luabind.hpp>

bool RegisterPlayerScriptApi()
{
    using Quarnel::SPlayer;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    luabind::module(L)[luabind::class_<SPlayer>("SPlayer")
                           .def_readwrite("name", &SPlayer::name)
                           .def_readwrite("gameState", &SPlayer::gameState)];
    return true;
}
