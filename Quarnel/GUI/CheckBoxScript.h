#pragma once
// Script class "CheckBox" (base "GUIControl") and the factory "CreateCheckBox".

bool RegisterCheckBoxScriptApi();
