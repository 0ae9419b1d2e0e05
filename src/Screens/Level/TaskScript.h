#pragma once
// The script class "CTask".

#include "Quarnel/Core/Script/ScriptModules.h"

bool RegisterTaskScriptClass();
const SScriptModule& TaskScriptModule();
