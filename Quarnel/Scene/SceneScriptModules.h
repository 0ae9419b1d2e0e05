#pragma once
// The scene's script modules; the game's table lists each at its place in the order.

#include "Quarnel/Core/Script/ScriptModules.h"

const SScriptModule& EntityScriptModule();
const SScriptModule& SpriteExEntityScriptModule();
const SScriptModule& CompositionElementScriptModule();
const SScriptModule& CompositionSequenceScriptModule();
const SScriptModule& MouseHolderScriptModule();
const SScriptModule& AnimationEffectorScriptModule();
const SScriptModule& AutoRegAnimationEffectorScriptModule();
const SScriptModule& FramesEffectorScriptModule();
const SScriptModule& AnimExEntityScriptModule();
const SScriptModule& ParticleSystemEntityScriptModule();
