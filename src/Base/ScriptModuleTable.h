#pragma once
// The game's full script API table, in registration order.

#include "Quarnel/Core/Script/ScriptModules.h"

const std::vector<SScriptModule>& GetGameScriptModules();
