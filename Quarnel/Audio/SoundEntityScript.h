#pragma once
// Script class "SoundEntity" (base "CEntity"; no constructor) and its factory
// "CreateSoundEntity", whose entity belongs to the entity manager. A reference to an
// entity the manager has deleted raises a script error.

bool RegisterSoundEntityScriptApi();
