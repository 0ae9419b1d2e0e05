#pragma once
// The script class "CScriptedGameScreen" (base "CGameScreen", no script constructor) with
// its factory "CreateScriptedScreen".

#include "Quarnel/Core/Script/ScriptModules.h"

bool RegisterScriptedGameScreenScriptApi();
const SScriptModule& ScriptedGameScreenScriptModule();
