/*
 * Binds the scripted screen to Lua as a class derived from CGameScreen, with a free function that
 * creates one in place of a constructor. The getters written out here pass the screen to
 * RequireLive before they read it, while the two methods bound directly go through the Live
 * wrapper. The module record ties the names defined here and the base class to the function that
 * registers them.
 */
#include "src/Screens/Level/ScriptedGameScreenScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/GameObjectBase.h"
#include "Quarnel/Scene/EntityScriptSupport.h"
#include "src/Screens/Level/ScriptedGameScreen.h"

#include <luabind/luabind.hpp>

namespace {

using Quarnel::CGameScreen;
using Quarnel::ScriptSupport::Live;

// Owned by the entity manager from birth (the screen registers itself): the script gets a
// plain reference.
CScriptedGameScreen* CreateScriptedScreen(const std::string& scriptFile, const std::string& className)
{
    // The constructor runs the script file and calls its Lua global, so Lua code runs inside this
    // call, before the caller has the returned reference.
    return new CScriptedGameScreen(scriptFile, className);
}

// Returned by value: the script gets strings and objects of its own.
std::string GetScriptFileName(const CScriptedGameScreen* self)
{
    Quarnel::ScriptSupport::RequireLive(self);
    return self->GetScriptFileName();
}

std::string GetScreenClassName(const CScriptedGameScreen* self)
{
    Quarnel::ScriptSupport::RequireLive(self);
    return self->GetScreenClassName();
}

// The result refers to the same Lua object the screen holds, not to a copy of its fields.
luabind::object GetAssociatedLuaObject(const CScriptedGameScreen* self)
{
    Quarnel::ScriptSupport::RequireLive(self);
    return self->GetAssociatedLuaObject();
}

} // namespace

bool RegisterScriptedGameScreenScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    module(L)[class_<CScriptedGameScreen, CGameScreen>("CScriptedGameScreen")
                  .def("GetObjectUnderMouse", &Live<&CScriptedGameScreen::GetObjectUnderMouse>::Call)
                  .def("IgnoreOnTestPoint", &Live<&CScriptedGameScreen::IgnoreOnTestPoint>::Call)
                  .def("GetScriptFileName", &GetScriptFileName)
                  .def("GetScreenClassName", &GetScreenClassName)
                  .def("GetAssociatedLuaObject", &GetAssociatedLuaObject),
              def("CreateScriptedScreen", &CreateScriptedScreen)];
    return true;
}

const SScriptModule& ScriptedGameScreenScriptModule()
{
    static const SScriptModule module = {
        {"CScriptedGameScreen", "CreateScriptedScreen"}, {"CGameScreen"}, &RegisterScriptedGameScreenScriptApi};
    return module;
}
