#pragma once
// Script class "CGameObjectBase" (bases "CAutoRegisterEntity" and "CRenderClipper", no
// constructor) and the function "IsIntersect".

bool RegisterGameObjectBaseScriptApi();
