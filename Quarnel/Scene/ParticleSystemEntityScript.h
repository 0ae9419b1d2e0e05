#pragma once
// Script class "CParticleSystemEntity" (base "CEntity"; its constructor makes an entity
// without system that belongs to the script object) and the function
// "CreateParticleSystemEntity", whose entity belongs to the entity manager.

bool RegisterParticleSystemEntityScriptApi();
