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

// The object takes the script's animation as the script keeps it: both hold it, so the
// script's later changes reach the object and the last holder frees it. An animation
// another holder owns alone (an element's, a control's) is copied instead.
CGameObjectBase* CreateObject(CGameScreen* self, const std::string& name, CAnimation* animation, float x, float y,
                              float z, float angle, float scaleX, float scaleY)
{
    RequireLive(self);
    if (!animation)
        throw std::runtime_error("CreateObject needs an animation");
    Quarnel::CPointer<CAnimation> held = CAnimation::ShareOrCopy(*animation);
    return self->CreateObject(name, held.Get(), x, y, z, angle, scaleX, scaleY);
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
