#pragma once
// Script class "ScreentController" (spelled so; no constructor): the current screen.

bool RegisterScreenControllerScriptApi();
