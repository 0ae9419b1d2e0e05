/*
 * Exposes game objects to Lua through luabind. Scripts can keep a reference after the entity
 * manager has deleted the object, so calls check that it is live first: plain methods through the
 * Live wrapper, the rest in the small functions here. Those exist where a null argument, a
 * returned handle or a second object needs extra care.
 */
#include "Quarnel/GUI/GameObjectBaseScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/GameObjectBase.h"
#include "Quarnel/GUI/GameObjectIntersect.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Scene/EntityScriptSupport.h"
#include "Quarnel/Scene/ParticleSystemEntity.h"

#include <luabind/luabind.hpp>

#include <stdexcept>

namespace {

using PelfroFramework::CEntity;
using Quarnel::CAnimation;
using Quarnel::CAutoRegisterEntity;
using Quarnel::CGameObjectBase;
using Quarnel::CRenderClipper;
using Quarnel::ScriptSupport::Live;
using Quarnel::ScriptSupport::RequireLive;

void SetAnimation(CGameObjectBase* self, const CAnimation* animation)
{
    RequireLive(self);
    // Lua nil arrives as null and must be refused before the dereference below. The object copies
    // the argument, so the script keeps its own animation.
    if (!animation)
        throw std::runtime_error("SetAnimation needs an animation");
    self->SetAnimation(*animation);
}

// A handle: SetAnimation replaces the animation, and the object may go.
luabind::object GetAnimation(CGameObjectBase* self, lua_State* L)
{
    return Quarnel::ScriptSupport::OwnedByEntity<CAnimation>(
        L, self, [](CGameObjectBase* object) { return object->GetAnimation(); });
}

// The virtual update, so a derived object's own runs.
void Update(CGameObjectBase* self, float elapsed)
{
    RequireLive(self);
    self->Update(elapsed);
}

bool IsIntersect(CGameObjectBase* a, CGameObjectBase* b, float threshold)
{
    // Both checks precede the dereferences, since either object may have been deleted
    // independently.
    RequireLive(a);
    RequireLive(b);
    return Quarnel::IsIntersect(*a, *b, threshold);
}

} // namespace

bool RegisterGameObjectBaseScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // The base classes must already be registered with luabind when this runs. The module has no
    // name, so the class and IsIntersect become Lua globals.
    module(L)[class_<CGameObjectBase, bases<CAutoRegisterEntity, CRenderClipper>>("CGameObjectBase")
                  .def("GetName", &Live<&CEntity::GetName>::Call)
                  .def("GetAnimation", &GetAnimation)
                  .def("SetAnimation", &SetAnimation)
                  .def("AddParticleSystem", &Live<&CGameObjectBase::AddParticleSystem>::Call)
                  .def("HasParticleSystem", &Live<&CGameObjectBase::HasParticleSystem>::Call)
                  .def("GetParticleSystem", &Live<&CGameObjectBase::GetParticleSystem>::Call)
                  .def("ResetParticleSystem", &Live<&CGameObjectBase::ResetParticleSystem>::Call)
                  .def("Update", &Update),
              def("IsIntersect", &IsIntersect)];
    return true;
}
