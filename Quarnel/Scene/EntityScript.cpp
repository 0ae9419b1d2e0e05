/*
 * Binds the base entity class, its auto-registering subclass and a factory for the latter to Lua
 * through luabind. A script call on an entity lands in a free function, either a Live wrapper
 * built from a method pointer or a hand-written helper, which checks the object before touching
 * it. A failed check throws std::runtime_error, which luabind turns into a Lua error.
 * RegisterEntityScriptApi must run before any registration that names CEntity as a base.
 */
#include "Quarnel/Scene/EntityScript.h"

#include "Kit/hgeVector.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/AutoRegisterEntity.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

namespace {

using PelfroFramework::CEntity;
using Quarnel::CAutoRegisterEntity;
using Quarnel::ScriptSupport::Live;
using Quarnel::ScriptSupport::RequireLive;

// Bound with the object typed as the auto-registering class: other entities find no
// matching overload.
hgeVector GetPosition(CAutoRegisterEntity* self)
{
    RequireLive(self);
    return hgeVector(self->GetX(), self->GetY());
}

// Gives the same result as GetPosition but is typed on the base, so it accepts entities whose
// script class has CEntity among its bases. This module does not bind hgeVector, so luabind must
// already know it when a script calls either function.
hgeVector GetPos(CEntity* self)
{
    RequireLive(self);
    return hgeVector(self->GetX(), self->GetY());
}

// An entity without a parent gives a null pointer, which reaches the script as nil, so a script
// can test the result before using it.
CEntity* GetParent(CEntity* self)
{
    RequireLive(self);
    return self->GetParent();
}

// Needs no AddEntity call, because construction already registers the object; CreateRegistered, in
// contrast, adds its entity after new.
CAutoRegisterEntity* CreateAutoRegisterEntity()
{
    return new CAutoRegisterEntity(); // owned by the entity manager from construction
}

} // namespace

// Expects a Lua state on which luabind is already open. The module has no name, so both classes
// and the function become Lua globals.
bool RegisterEntityScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // CEntity has to come before CAutoRegisterEntity, which names it as its base. Each method
    // given to Live must have a single overload, or its address is ambiguous and the build stops.
    // Live checks only the object itself, so AttachTo, which takes a second entity, goes through a
    // helper that checks both.
    module(L)[class_<CEntity>("CEntity")
                  .def("SetX", &Live<&CEntity::SetX>::Call)
                  .def("SetY", &Live<&CEntity::SetY>::Call)
                  .def("SetXY", &Live<&CEntity::SetXY>::Call)
                  .def("SetScrXY", &Live<&CEntity::SetScrXY>::Call)
                  .def("SetScrX", &Live<&CEntity::SetScrX>::Call)
                  .def("SetScrY", &Live<&CEntity::SetScrY>::Call)
                  .def("SetScale", &Live<&CEntity::SetScale>::Call)
                  .def("GetScale", &Live<&CEntity::GetScale>::Call)
                  .def("GetScaleX", &Live<&CEntity::GetScaleX>::Call)
                  .def("GetScaleY", &Live<&CEntity::GetScaleY>::Call)
                  .def("SetScaleX", &Live<&CEntity::SetScaleX>::Call)
                  .def("SetScaleY", &Live<&CEntity::SetScaleY>::Call)
                  .def("GetScrScaleX", &Live<&CEntity::GetScrScaleX>::Call)
                  .def("GetScrScaleY", &Live<&CEntity::GetScrScaleY>::Call)
                  .def("SetScrScaleX", &Live<&CEntity::SetScrScaleX>::Call)
                  .def("SetScrScaleY", &Live<&CEntity::SetScrScaleY>::Call)
                  .def("GetX", &Live<&CEntity::GetX>::Call)
                  .def("GetY", &Live<&CEntity::GetY>::Call)
                  .def("GetScrX", &Live<&CEntity::GetScrX>::Call)
                  .def("GetScrY", &Live<&CEntity::GetScrY>::Call)
                  .def("GetPosition", &GetPosition)
                  .def("GetPos", &GetPos)
                  .def("SetAngle", &Live<&CEntity::SetAngle>::Call)
                  .def("GetAngle", &Live<&CEntity::GetAngle>::Call)
                  .def("IsVisible", &Live<&CEntity::IsVisible>::Call)
                  .def("SetVisible", &Live<&CEntity::SetVisible>::Call)
                  .def("SetActive", &Live<&CEntity::SetActive>::Call)
                  .def("Show", &Live<&CEntity::Show>::Call)
                  .def("Hide", &Live<&CEntity::Hide>::Call)
                  .def("IsHidden", &Live<&CEntity::IsHidden>::Call)
                  .def("SetOpacity", &Live<&CEntity::SetOpacity>::Call)
                  .def("GetOpacity", &Live<&CEntity::GetOpacity>::Call)
                  .def("GetScrOpacity", &Live<&CEntity::GetScrOpacity>::Call)
                  .def("GetZ", &Live<&CEntity::GetZ>::Call)
                  .def("SetZ", &Live<&CEntity::SetZ>::Call)
                  .def("GetScrZ", &Live<&CEntity::GetScrZ>::Call)
                  .def("SetScrZ", &Live<&CEntity::SetScrZ>::Call)
                  .def("AttachTo", &Quarnel::ScriptSupport::AttachTo<CEntity>)
                  .def("Detach", &Live<&CEntity::Detach>::Call)
                  .def("HasChilds", &Live<&CEntity::HasChilds>::Call)
                  .def("Go", &Live<&CEntity::Go>::Call)
                  .def("Stop", &Live<&CEntity::Stop>::Call)
                  .def("IsPaused", &Live<&CEntity::IsPaused>::Call)
                  .def("SetLayer", &Live<&CEntity::SetLayer>::Call)
                  .def("GetLayer", &Live<&CEntity::GetLayer>::Call)
                  .def("SetName", &Live<&CEntity::SetName>::Call)
                  .def("GetName", &Live<&CEntity::GetName>::Call)
                  .def("Destroy", &Live<&CEntity::Destroy>::Call)
                  .def("DestroyChildren", &Live<&CEntity::DestroyChildren>::Call)
                  .def("DestroyEffectors", &Live<&CEntity::DestroyEffectors>::Call)
                  .def("GetParent", &GetParent),
              class_<CAutoRegisterEntity, CEntity>("CAutoRegisterEntity"),
              def("CreateAutoRegisterEntity", &CreateAutoRegisterEntity)];
    return true;
}
