#pragma once
// The start-up check of the script host: runs the demo's check script (read through the
// path resolver, relative to the current folder) and writes the text of its function
// "HostCheckText" as the Info row "Lua: <text>". A failing script is reported like any
// script error and gives false; the game goes on either way.

#include <string>

extern const char kHostCheckScript[];

bool RunHostCheckScript(const std::string& path = kHostCheckScript);
