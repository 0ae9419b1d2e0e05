/*
 * Exposes SPlayer to Lua. Reading gameState gives a handle whose callback looks the player up
 * again, while writing assigns into the record's own member, so its address stays the same.
 */
#include "Quarnel/Saving/PlayerScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Saving/Player.h"

#include <luabind/luabind.hpp>

namespace {

using Quarnel::CGameState;
using Quarnel::SPlayer;

// The player's own state, written in place by the scripts, as a handle that dies with the
// player record.
luabind::object GetGameState(const Quarnel::ScriptSupport::ObjectHandle<SPlayer>& player)
{
    // Fails at the read itself; otherwise the script would receive a handle whose callback can
    // only give null.
    if (!player.Get())
        Quarnel::ScriptSupport::ThrowGone();
    return Quarnel::ScriptSupport::HandleObject<CGameState>(ScriptHost::Instance().GetLuaState(),
                                                            [player]() -> CGameState* {
                                                                // Captures the player's handle, not a CGameState
                                                                // pointer, which would dangle once the record is
                                                                // gone.
                                                                SPlayer* live = player.Get();
                                                                return live ? &live->gameState : nullptr;
                                                            });
}

void SetGameState(SPlayer& player, const CGameState& state)
{
    player.gameState = state;
}

} // namespace

bool RegisterPlayerScriptApi()
{
    lua_State* L = ScriptHost::Instance().GetLuaState();
    luabind::module(L)[luabind::class_<SPlayer>("SPlayer")
                           .def_readwrite("name", &SPlayer::name)
                           .property("gameState", &GetGameState, &SetGameState)];
    return true;
}
