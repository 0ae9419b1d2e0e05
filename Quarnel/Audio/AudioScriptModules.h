#pragma once
// The audio layer's script modules; the game's table lists each at its place in the order.

#include "Quarnel/Core/Script/ScriptModules.h"

const SScriptModule& SoundEntityScriptModule();
const SScriptModule& MusicEntityScriptModule();
const SScriptModule& AmbientSoundEntityScriptModule();
const SScriptModule& MovieEntityScriptModule();
