/*
 * Binds the running console to Lua. Most script methods go straight to CConsole members; two free
 * functions adapt the rest. No constructor is bound, so scripts work only with a console that C++
 * hands them.
 */
#include "Quarnel/GUI/ConsoleScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/Console.h"

#include <luabind/luabind.hpp>

extern "C" {
#include <lauxlib.h>
}

namespace {

using Quarnel::CConsole;

// The calling script's chunk and line: the frame one level above this binding.
void BlockExecution(CConsole& console, lua_State* L)
{
    // These defaults reach the console when Lua has no calling level or cannot describe it.
    lua_Debug frame;
    std::string source = "?";
    int line = -1;
    if (lua_getstack(L, 1, &frame) && lua_getinfo(L, "Sln", &frame)) {
        source = frame.source ? frame.source : "?";
        line = frame.currentline;
    }
    console.BlockExecution(source, line);
}

// IsVisible is inherited and the class below names no base, so this wrapper takes the console by
// its own type.
bool IsVisible(const CConsole& console)
{
    return console.IsVisible();
}

} // namespace

bool RegisterConsoleScriptClass()
{
    lua_State* L = ScriptHost::Instance().GetLuaState();
    luabind::module(L)[luabind::class_<CConsole>("Console")
                           .def("Log", &CConsole::AddLine)
                           .def("BlockExecution", &BlockExecution)
                           .def("RegisterCommand", &CConsole::RegisterCommand)
                           .def("RunFile", &CConsole::RunFile)
                           .def("ClearHistory", &CConsole::ClearHistory)
                           .def("IsVisible", &IsVisible)
                           .def("SetHeight", &CConsole::SetHeight)];
    return true;
}
