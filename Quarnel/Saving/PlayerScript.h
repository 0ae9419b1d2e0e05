#pragma once
// Script class "SPlayer": no constructor (records come from the profile code, which keeps
// them until the game ends); properties "name" and "gameState". Reading "gameState" gives
// the record's own game state, so changes through it change the record; writing copies a
// game state into the record (never the copied one's duty to write its file).

bool RegisterPlayerScriptApi();
