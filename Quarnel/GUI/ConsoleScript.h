#pragma once
// Script class "Console" (no base, no constructor; scripts use the global "Console"):
// "Log", "BlockExecution", "RegisterCommand", "RunFile", "ClearHistory", "IsVisible",
// "SetHeight".

bool RegisterConsoleScriptClass();
