#pragma once
// Script class "CGameScreen" (base "CScreenEx", no constructor: the game's screens derive
// from it).

bool RegisterGameScreenScriptApi();
