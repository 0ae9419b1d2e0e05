#pragma once
// Script class "GameApp" (no script base) and the function "GetGameApp". Registered by the
// game application's init itself, not through the module table.

#include "Quarnel/Core/Script/ObjectHandle.h"

class GameApp;

bool RegisterGameAppScriptApi();

// The application as scripts hold it: a handle, dead once it is no longer the running engine
// (the Lua state closes after the application is gone).
Quarnel::ScriptSupport::SHandleToMake<GameApp> GameAppHandle(GameApp* app);
