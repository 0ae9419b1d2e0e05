#pragma once
// Script functions "SetSystemWallpaper" (three forms, by their number of arguments),
// "SetSystemScreenSaver" and "SaveResourceIntoMyDocumetsFolder".

bool RegisterDesktopExtrasScriptFunctions();
