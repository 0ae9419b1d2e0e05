#pragma once
// Script class "CGameObject" (base "CGameObjectBase", no constructor, no methods of its own).

bool RegisterGameObjectScriptApi();
