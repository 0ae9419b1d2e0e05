/*
 * Builds the luabind description of the kit's particle classes; nothing reaches Lua until the
 * caller puts the returned scope into a module.
 */
#include "Quarnel/Scene/ParticleSystemScriptClasses.h"

#include "Kit/hgeParticleSystem.h"
#include "Quarnel/Scene/ParticleSystemEntity.h"

#include <luabind/luabind.hpp>

namespace {

// The kit's own Fire, with the ages scripts rely on.
void Fire(hgeParticleSystem* system)
{
    Quarnel::CParticleSystemEntity::FireSystem(system);
}

// With kill the live particles vanish at once, otherwise they run out. Scripts have to pass the
// flag, as the binding gives it no default.
void Stop(hgeParticleSystem* system, bool kill)
{
    system->Stop(kill);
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
               .def_readwrite("info", &hgeParticleSystem::info);
}
