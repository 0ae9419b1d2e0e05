#pragma once
// Script class "MovieEntity" (base "CEntity"; no constructor) and its factory
// "CreateMovieEntity", whose entity belongs to the entity manager. A reference to an
// entity the manager has deleted raises a script error.

bool RegisterMovieEntityScriptApi();
