#pragma once
// The value classes of the game's global script API: "Vector" (the kit's 2D vector, with
// its operators) and "Rect" (the kit's rectangle), both owned by Lua when a script makes
// them, and "Engine" with "GetEngine".

#include <luabind/scope.hpp>

luabind::scope ValueClassesScriptApi();
