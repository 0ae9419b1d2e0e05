/*
 * Puts the class into the global table of the script host's Lua state, which must exist before the
 * call.
 */
#include "src/Base/GameObject/GameObjectScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "src/Base/GameObject/GameObject.h"

#include <luabind/luabind.hpp>

bool RegisterGameObjectScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    module(L)[class_<CGameObject, Quarnel::CGameObjectBase>("CGameObject")];
    return true;
}
