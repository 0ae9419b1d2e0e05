#pragma once
// The global script functions of sound and music, for the game's global script API to
// declare in its module: "LoadSound", "LoadMusic", "PlaySound", "PlayMusic" (with
// (name, fade), (name, fade, function name) or (name, fade, function name, object), told
// apart by their number), "StopMusic", "SetMusicFadeRate", "GetCurrentMusicTrackName" and
// "GetCurrentMusicTrackDuration". They work on the engine's audio manager; without one, or
// without a device, they do nothing and the getters return "" and 0.

#include <luabind/scope.hpp>

luabind::scope AudioScriptFunctions();
