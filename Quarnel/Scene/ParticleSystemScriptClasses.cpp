/*
 * Builds the luabind scope that gives Lua scripts the kit's particle system and its info record.
 * Reading info yields an object that finds the record through the system's handle, while assigning
 * info copies a whole record into the system. Nothing is registered until the caller puts the
 * returned scope in a module.
 */
#include "Quarnel/Scene/ParticleSystemScriptClasses.h"

#include "Kit/hgeParticleSystem.h"
#include "Quarnel/Core/Script/ObjectHandle.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/ParticleSystemEntity.h"

#include <luabind/luabind.hpp>

namespace {

// The kit's own Fire, with the ages scripts rely on.
void Fire(hgeParticleSystem* system)
{
    Quarnel::CParticleSystemEntity::FireSystem(system);
}

void Stop(hgeParticleSystem* system, bool kill)
{
    system->Stop(kill);
}

using SystemHandle = Quarnel::ScriptSupport::ObjectHandle<hgeParticleSystem>;

// The description inside the system, dead with it: scripts write its fields in place.
luabind::object GetInfo(const SystemHandle& system)
{
    // A system already gone fails here, at the read of info itself.
    if (!system.Get())
        Quarnel::ScriptSupport::ThrowGone();
    return Quarnel::ScriptSupport::HandleObject<hgeParticleSystemInfo>(ScriptHost::Instance().GetLuaState(),
                                                                       [system]() -> hgeParticleSystemInfo* {
                                                                           // Looked up on each call, because the system may die
                                                                           // while a script still holds the record.
                                                                           hgeParticleSystem* live = system.Get();
                                                                           return live ? &live->info : nullptr;
                                                                       });
}

void SetInfo(hgeParticleSystem& system, const hgeParticleSystemInfo& info)
{
    // Copies every field, including those not bound for scripts.
    system.info = info;
}

} // namespace

luabind::scope ParticleSystemScriptClasses()
{
    using namespace luabind;
    return class_<hgeParticleSystemInfo>("hgeParticleSystemInfo")
               .def_readwrite("fDirection", &hgeParticleSystemInfo::fDirection),
           class_<hgeParticleSystem>("hgeParticleSystem")
               .def("Fire", &Fire)
               .def("Stop", &Stop)
               .property("info", &GetInfo, &SetInfo);
}
