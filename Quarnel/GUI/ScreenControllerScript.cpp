/*
 * Lets Lua read and change the current screen of a controller it was given. Setting goes through a
 * wrapper that checks the screen first, while reading calls the controller directly.
 */
#include "Quarnel/GUI/ScreenControllerScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/ScreenController.h"
#include "Quarnel/GUI/ScreenEx.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

namespace {

using Quarnel::CScreenController;
using Quarnel::CScreenEx;

// Nil clears the current screen; a deleted screen is a script error.
void SetCurrentScreen(CScreenController* self, CScreenEx* screen)
{
    // Checked only when not nil, because nil is a valid request here.
    if (screen)
        Quarnel::ScriptSupport::RequireLive(screen);
    self->SetCurrentScreen(screen);
}

} // namespace

bool RegisterScreenControllerScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    module(L)[class_<CScreenController>("ScreentController")
                  .def("SetCurrentScreen", &SetCurrentScreen)
                  .def("GetCurrentScreen", &CScreenController::GetCurrentScreen)];
    return true;
}
