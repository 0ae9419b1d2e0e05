#include "Quarnel/Scene/SceneScriptModules.h"

#include "Quarnel/Scene/AnimExEntityScript.h"
#include "Quarnel/Scene/EntityScript.h"
#include "Quarnel/Scene/MouseHolderScript.h"
#include "Quarnel/Scene/ParticleSystemEntityScript.h"
#include "Quarnel/Scene/SpriteExEntityScript.h"

const SScriptModule& EntityScriptModule()
{
    static const SScriptModule module = {{"CEntity", "CAutoRegisterEntity"}, {}, &RegisterEntityScriptApi};
    return module;
}

const SScriptModule& SpriteExEntityScriptModule()
{
    static const SScriptModule module = {{"Sprite"}, {"CEntity"}, &RegisterSpriteExEntityScriptApi};
    return module;
}

const SScriptModule& MouseHolderScriptModule()
{
    static const SScriptModule module = {{"CMouseHolder"}, {"CEntity"}, &RegisterMouseHolderScriptApi};
    return module;
}

const SScriptModule& AnimExEntityScriptModule()
{
    static const SScriptModule module = {{"AnimEntity"}, {"CEntity"}, &RegisterAnimExEntityScriptApi};
    return module;
}

const SScriptModule& ParticleSystemEntityScriptModule()
{
    static const SScriptModule module = {
        {"CParticleSystemEntity", "CreateParticleSystemEntity"}, {"CEntity"}, &RegisterParticleSystemEntityScriptApi};
    return module;
}
