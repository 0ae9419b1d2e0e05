#pragma once
// Script classes "GUIEntity", "ListboxEntity" and "ListboxEntityEx" and the factory
// "CreateListBoxEntityEx".

bool RegisterListboxEntityExScriptApi();
