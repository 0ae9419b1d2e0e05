#pragma once
// Script class "CompositionElement" (base "CEntity") and the function
// "CreateCompositionElement", whose element belongs to no one until a sequence takes it.
// A reference to an element that is gone raises a script error.

bool RegisterCompositionElementScriptApi();
