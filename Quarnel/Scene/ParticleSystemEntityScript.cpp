/*
 * Exposes the particle entity to Lua: the setters go through a liveness check, while the particle
 * system itself is handed out as a handle that is checked again at each use.
 */
#include "Quarnel/Scene/ParticleSystemEntityScript.h"

#include "Kit/hgeParticleSystem.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/EntityScriptSupport.h"
#include "Quarnel/Scene/ParticleSystemEntity.h"

#include <luabind/luabind.hpp>

namespace {

// A handle: a new description replaces the system, and the entity may go.
luabind::object GetParticleSystem(Quarnel::CParticleSystemEntity* self, lua_State* L)
{
    // The getter runs again whenever the handle is resolved, and its result is compared with the
    // pointer saved here; a handle taken on one system therefore yields null once the entity
    // returns another.
    return Quarnel::ScriptSupport::OwnedByEntity<hgeParticleSystem>(
        L, self, [](Quarnel::CParticleSystemEntity* entity) { return entity->GetParticleSystem(); });
}

} // namespace

bool RegisterParticleSystemEntityScriptApi()
{
    using namespace luabind;
    using PelfroFramework::CEntity;
    using Quarnel::CParticleSystemEntity;
    using Quarnel::ScriptSupport::Live;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // Live throws for a deleted entity before the setter runs. The factory has no object to check
    // and returns null without an entity manager.
    module(L)[class_<CParticleSystemEntity, CEntity>("CParticleSystemEntity")
                  .def(constructor<>())
                  .def("GetParticleSystem", &GetParticleSystem)
                  .def("SetGeneration", &Live<&CParticleSystemEntity::SetGeneration>::Call)
                  .def("AffectedByEntityAngle", &Live<&CParticleSystemEntity::AffectedByEntityAngle>::Call)
                  .def("AffectedByOpacity", &Live<&CParticleSystemEntity::AffectedByOpacity>::Call),
              def("CreateParticleSystemEntity", &Quarnel::CreateParticleSystemEntity)];
    return true;
}
