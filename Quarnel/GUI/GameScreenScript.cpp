/*
 * Exposes the game screen's object list to Lua. Lookups and removals by name are bound through the
 * Live wrapper, while calls that take an animation or an object pointer go through the functions
 * here, which check their arguments first.
 */
#include "Quarnel/GUI/GameScreenScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/GameObjectBase.h"
#include "Quarnel/GUI/GameScreen.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

#include <stdexcept>

namespace {

using Quarnel::CAnimation;
using Quarnel::CGameObjectBase;
using Quarnel::CGameScreen;
using Quarnel::CScreenEx;
using Quarnel::ScriptSupport::Live;
using Quarnel::ScriptSupport::RequireLive;

// The script keeps its animation (it may own it): the object gets its own copy, which
// shares the texture handle.
CGameObjectBase* CreateObject(CGameScreen* self, const std::string& name, const CAnimation* animation, float x, float y,
                              float z, float angle, float scaleX, float scaleY)
{
    // Both checks come before the copy is made, so a script error here leaves no animation behind
    // without an owner.
    RequireLive(self);
    if (!animation)
        throw std::runtime_error("CreateObject needs an animation");
    // The angle is passed on in degrees, as the screen converts it. The new copy belongs to the
    // created object.
    return self->CreateObject(name, new CAnimation(*animation), x, y, z, angle, scaleX, scaleY);
}

void RegisterGameObject(CGameScreen* self, CGameObjectBase* object)
{
    // The object is checked as well as the screen, because registering reads its owner and changes
    // its parent.
    RequireLive(self);
    RequireLive(object);
    self->RegisterGameObject(object);
}

void UnregisterGameObject(CGameScreen* self, CGameObjectBase* object)
{
    RequireLive(self);
    RequireLive(object);
    self->UnregisterGameObject(object);
}

} // namespace

bool RegisterGameScreenScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // The base "CScreenEx" must already be registered in this Lua state.
    module(L)[class_<CGameScreen, CScreenEx>("CGameScreen")
                  .def("GetObject", &Live<&CGameScreen::GetObject>::Call)
                  .def("CreateObject", &CreateObject)
                  .def("HasObject", &Live<&CGameScreen::HasObject>::Call)
                  .def("DeleteObject", &Live<&CGameScreen::DeleteObject>::Call)
                  .def("RemoveObject", &Live<&CGameScreen::RemoveObject>::Call)
                  .def("UnregisterGameObject", &UnregisterGameObject)
                  .def("RegisterGameObject", &RegisterGameObject)];
    return true;
}
