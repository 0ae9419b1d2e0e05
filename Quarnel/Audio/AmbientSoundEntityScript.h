#pragma once
// Script class "AmbientSoundEntity" (base "CEntity"; no constructor) and its factory
// "CreateAmbientSoundEntity", whose entity belongs to the entity manager. A reference to
// an entity the manager has deleted raises a script error.

bool RegisterAmbientSoundEntityScriptApi();
