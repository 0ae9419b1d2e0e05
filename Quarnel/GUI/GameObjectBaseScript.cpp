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

// A holder of its own for the script: the animation outlives the object while it is held.
Quarnel::CPointer<CAnimation> GetAnimation(const CGameObjectBase* self)
{
    RequireLive(self);
    return Quarnel::CPointer<CAnimation>(self->GetAnimation());
}

void SetAnimation(CGameObjectBase* self, const CAnimation* animation)
{
    RequireLive(self);
    if (!animation)
        throw std::runtime_error("SetAnimation needs an animation");
    self->SetAnimation(*animation);
}

// The virtual update, so a derived object's own runs.
void Update(CGameObjectBase* self, float elapsed)
{
    RequireLive(self);
    self->Update(elapsed);
}

bool IsIntersect(CGameObjectBase* a, CGameObjectBase* b, float threshold)
{
    RequireLive(a);
    RequireLive(b);
    return Quarnel::IsIntersect(*a, *b, threshold);
}

} // namespace

bool RegisterGameObjectBaseScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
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
