#pragma once
// Script class "CButtonEntity" (base "GUIControl") and the factory "CreateButton". Buttons
// made either way belong to the entity manager; scripts hold plain references.

bool RegisterButtonEntityScriptApi();
