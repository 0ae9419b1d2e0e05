#pragma once
// Script class "MusicEntity" (base "CEntity"; no constructor) and its factory
// "CreateMusicEntity", whose entity belongs to the entity manager. "PlayMusic" takes
// (fade), (fade, function name) or (fade, function name, object), told apart by their
// number. A reference to an entity the manager has deleted raises a script error.

bool RegisterMusicEntityScriptApi();
