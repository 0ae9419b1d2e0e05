/*
 * Describes the scene's script modules for the table that registers them. Each descriptor holds
 * the names the module provides, the names it needs beforehand, and the function that does the
 * registering. Calling an accessor only returns the descriptor and registers nothing. The
 * descriptors are function statics, built on first call, so the returned references stay valid
 * until exit.
 */
#include "Quarnel/Scene/SceneScriptModules.h"

#include "Quarnel/Scene/AnimExEntityScript.h"
#include "Quarnel/Scene/AnimationEffectorScript.h"
#include "Quarnel/Scene/AutoRegisterAnimationEffectorScript.h"
#include "Quarnel/Scene/CompositionElementScript.h"
#include "Quarnel/Scene/CompositionSequenceScript.h"
#include "Quarnel/Scene/EntityScript.h"
#include "Quarnel/Scene/FramesEffectorScript.h"
#include "Quarnel/Scene/MouseHolderScript.h"
#include "Quarnel/Scene/ParticleSystemEntityScript.h"
#include "Quarnel/Scene/SpriteExEntityScript.h"

const SScriptModule& EntityScriptModule()
{
    // The needs list is empty because this is the root: "CEntity" is what the sprite, composition
    // element, mouse holder, animation and particle modules ask for.
    static const SScriptModule module = {{"CEntity", "CAutoRegisterEntity"}, {}, &RegisterEntityScriptApi};
    return module;
}

const SScriptModule& SpriteExEntityScriptModule()
{
    // "CEntity" is needed as the base class given to luabind.
    static const SScriptModule module = {{"Sprite"}, {"CEntity"}, &RegisterSpriteExEntityScriptApi};
    return module;
}

const SScriptModule& CompositionElementScriptModule()
{
    static const SScriptModule module = {
        {"CompositionElement", "CreateCompositionElement"}, {"CEntity"}, &RegisterCompositionElementScriptApi};
    return module;
}

const SScriptModule& CompositionSequenceScriptModule()
{
    // Needs "CEntity" only indirectly, through "CompositionElement". "CRenderClipper" is provided
    // by none of the descriptors here, so it has to come from elsewhere in the game's table.
    static const SScriptModule module = {{"CompositionSequence", "CreateCompositionSequence"},
                                         {"CompositionElement", "CRenderClipper"},
                                         &RegisterCompositionSequenceScriptApi};
    return module;
}

const SScriptModule& AnimationEffectorScriptModule()
{
    // Provides two names; the second is the one the auto-registering effector module needs.
    static const SScriptModule module = {
        {"PelfroAnimationEffector", "AnimationEffector"}, {}, &RegisterAnimationEffectorScriptApi};
    return module;
}

const SScriptModule& AutoRegAnimationEffectorScriptModule()
{
    // Has to follow the module above, which provides "AnimationEffector".
    static const SScriptModule module = {{"AutoRegAnimationEffector", "CreateAnimationEffector"},
                                         {"AnimationEffector"},
                                         &RegisterAutoRegAnimationEffectorScriptApi};
    return module;
}

const SScriptModule& FramesEffectorScriptModule()
{
    // Names no needs, so this descriptor sets no order against the other modules.
    static const SScriptModule module = {
        {"FramesEffector", "CreateFramesEffector"}, {}, &RegisterFramesEffectorScriptApi};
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
    // Both the class and its factory function come from the same registering call.
    static const SScriptModule module = {
        {"CParticleSystemEntity", "CreateParticleSystemEntity"}, {"CEntity"}, &RegisterParticleSystemEntityScriptApi};
    return module;
}
