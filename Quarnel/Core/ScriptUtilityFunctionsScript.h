#pragma once
// The script utility functions for the game's global script API to declare in its module,
// with the list classes they return: "ExplodeString" and "ParseDirectory" give a
// "vector_string", "ParseToolsDirectory" (one or three arguments) a "vector_tool_info" of
// "ToolInfo" records; "ExtractFileExtention", "ExtractFileName", "ExtractFilePath",
// "IsFileExists", "IsDebugMode", "IsBuildForCustomerMode", "fix_angle",
// "Input_GetKeyState" and "GetAnimation". Index access past a list's end is a Lua error.

#include <luabind/scope.hpp>

luabind::scope ScriptUtilityScriptFunctions();
