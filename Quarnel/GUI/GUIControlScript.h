#pragma once
// Script classes "RefCounter" (no methods) and "GUIControl" (bases "CEntity" and
// "RefCounter", no constructor: controls come from their subclasses' factories). A
// reference to a control the manager has deleted raises a script error.

bool RegisterGUIControlScriptApi();
