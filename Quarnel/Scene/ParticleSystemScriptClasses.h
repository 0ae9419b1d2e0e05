#pragma once
// The kit's particle system as scripts see it: "hgeParticleSystem" ("Fire", "Stop" and
// the property "info", a reference to the system's own record) and
// "hgeParticleSystemInfo" (the property "fDirection"). Part of the global game API.

#include <luabind/scope.hpp>

luabind::scope ParticleSystemScriptClasses();
