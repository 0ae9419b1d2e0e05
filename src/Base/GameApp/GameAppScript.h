#pragma once
// Script class "GameApp" (no script base) and the function "GetGameApp". Registered by the
// game application's init itself, not through the module table.

bool RegisterGameAppScriptApi();
