#pragma once
// The script class "CLevelScreen" (base "CGameScreen") and the function "load_level".

#include "Quarnel/Core/Script/ScriptModules.h"

bool RegisterLevelScreenScriptApi();
const SScriptModule& LevelScreenScriptModule();
