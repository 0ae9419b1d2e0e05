#pragma once
// Script class "Text" (the text field, base "GUIControl") and the factory "CreateTextField".

bool RegisterTextFieldScriptApi();
