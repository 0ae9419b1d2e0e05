/*
 * Makes the mouse holder's type known to Lua as a CEntity without methods of its own; CEntity must
 * be bound first.
 */
#include "Quarnel/Scene/MouseHolderScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/MouseHolder.h"

#include <luabind/luabind.hpp>

bool RegisterMouseHolderScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    module(L)[class_<Quarnel::CMouseHolder, PelfroFramework::CEntity>("CMouseHolder")];
    return true;
}
