#pragma once
// The script class "CreditsText" (bases "CAutoRegisterEntity" and "CRenderClipper") with
// its factory "CreateCreditsText".

#include "Quarnel/Core/Script/ScriptModules.h"

bool RegisterCreditsTextScriptApi();
const SScriptModule& CreditsTextScriptModule();
