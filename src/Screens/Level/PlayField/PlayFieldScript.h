#pragma once
// The script class "CPlayField" (base "CEntity") and the functions
// "SetTrackObjectUnderMouse" and "GetTrackObjectUnderMouse".

#include "Quarnel/Core/Script/ScriptModules.h"

bool RegisterPlayFieldScriptApi();
const SScriptModule& PlayFieldScriptModule();
