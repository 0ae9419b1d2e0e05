/*
 * Binds the particle entity and its factory function to Lua in one module call. The listed methods
 * go through the Live wrappers, while the constructor and the factory are bound directly. The base
 * "CEntity" has to be registered first, because luabind links the class to it.
 */
#include "Quarnel/Scene/ParticleSystemEntityScript.h"

#include "Kit/hgeParticleSystem.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/EntityScriptSupport.h"
#include "Quarnel/Scene/ParticleSystemEntity.h"

#include <luabind/luabind.hpp>

bool RegisterParticleSystemEntityScriptApi()
{
    using namespace luabind;
    using PelfroFramework::CEntity;
    using Quarnel::CParticleSystemEntity;
    using Quarnel::ScriptSupport::Live;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // GetParticleSystem hands out a raw pointer; the entity keeps ownership, so the pointer ends
    // with the entity or its next load.
    module(L)[class_<CParticleSystemEntity, CEntity>("CParticleSystemEntity")
                  .def(constructor<>())
                  .def("GetParticleSystem", &Live<&CParticleSystemEntity::GetParticleSystem>::Call)
                  .def("SetGeneration", &Live<&CParticleSystemEntity::SetGeneration>::Call)
                  .def("AffectedByEntityAngle", &Live<&CParticleSystemEntity::AffectedByEntityAngle>::Call)
                  .def("AffectedByOpacity", &Live<&CParticleSystemEntity::AffectedByOpacity>::Call),
              def("CreateParticleSystemEntity", &Quarnel::CreateParticleSystemEntity)];
    return true;
}
