#pragma once
// Script class "CButtonEntity" (base "GUIControl", with its constructors) and the factory
// "CreateButton". Buttons made either way belong to the entity manager; scripts hold
// references that own nothing.

bool RegisterButtonEntityScriptApi();
