/*
 * Gives Lua the fade controls of a screen: showing, hiding, destroying and the fade speed. The
 * calls only start a fade; the screen's later updates carry it out, so a script sees the screen
 * still present right after ScreenDestroy.
 */
#include "Quarnel/GUI/ScreenEntityScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/ScreenEntity.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

bool RegisterScreenEntityScriptApi()
{
    using namespace luabind;
    using PelfroFramework::CEntity;
    using Quarnel::CGUIControl;
    using Quarnel::CScreenEntity;
    using Quarnel::ScriptSupport::Live;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // The base class must be registered first. "Hide" is CEntity's and takes effect without a
    // fade, unlike "ScreenHide".
    module(L)[class_<CScreenEntity, CGUIControl>("ScreenEntity")
                  .def("ScreenDestroy", &Live<&CScreenEntity::ScreenDestroy>::Call)
                  .def("ScreenHide", &Live<&CScreenEntity::ScreenHide>::Call)
                  .def("ScreenShow", &Live<&CScreenEntity::ScreenShow>::Call)
                  .def("Hide", &Live<&CEntity::Hide>::Call)
                  .def("GetName", &Live<&CEntity::GetName>::Call)
                  .def("ButtonPress", &Live<&CScreenEntity::ButtonPress>::Call)
                  .def("GetFadeSpeedMultiplier", &Live<&CScreenEntity::GetFadeSpeedMultiplier>::Call)
                  .def("SetFadeSpeedMultiplier", &Live<&CScreenEntity::SetFadeSpeedMultiplier>::Call)
                  .def("IsDestroy", &Live<&CScreenEntity::IsDestroy>::Call)];
    return true;
}
