#pragma once
// Script class "ScreenEntity" (base "GUIControl", no constructor).

bool RegisterScreenEntityScriptApi();
