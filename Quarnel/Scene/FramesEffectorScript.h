#pragma once
// Script class "FramesEffector" (no base) and the function "CreateFramesEffector", whose
// effector belongs to the entity manager. A reference to one that is gone raises a script
// error.

bool RegisterFramesEffectorScriptApi();
