#pragma once
// Script classes "CEntity" (no constructor; scripts get entities from factories) and
// "CAutoRegisterEntity" (base "CEntity"), and the function "CreateAutoRegisterEntity",
// whose entity belongs to the entity manager. A reference to an entity the manager has
// deleted raises a script error.

bool RegisterEntityScriptApi();
