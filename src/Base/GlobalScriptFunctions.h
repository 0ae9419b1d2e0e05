#pragma once
// Global script functions of the game's API that serve no other module: "CreateAnimation"
// (a new animation over a region of a texture, loaded through the game's texture lookup
// with its ".png" to ".dds" fallback; the script or the object it is given to decides its
// life) and "SetFocusTo"/"ReleaseFocus" (a screen on the entity manager's focus stack).

#include <luabind/scope.hpp>

luabind::scope GlobalScriptFunctions();
