#pragma once
// Script class "CMouseHolder" (base "CEntity", no methods of its own); scripts reach the
// one instance through the global "MouseHolder", which the game sets.

bool RegisterMouseHolderScriptApi();
