#pragma once
// The game's global script API: the free functions scripts call without an object, in one
// module of the global namespace, registered after the audio entities: the value classes,
// the script utility functions, the sound and music functions (see AudioScriptFunctions.h)
// and the game manager's part (see GameManagerScript.h), whose function "Timer" replaces
// the core's timer class as the global "Timer".

#include "Quarnel/Core/Script/ScriptModules.h"

bool RegisterGameScriptApi();

const SScriptModule& GameScriptApiModule();
