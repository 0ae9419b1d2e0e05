// The console as scripts reach it through the game's script table: its methods, the Lua
// functions it calls with itself as the first argument, and where a blocking call stands.
#include "Quarnel/GUI/Console.h"

#include "Quarnel/Core/Pointer.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Support/TempDir.h"
#include "src/Base/ScriptChunk.h"
#include "src/Base/ScriptModuleTable.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <string>

namespace {

using Quarnel::CConsole;

// One chunk drives the console from Lua, then the C++ side checks what it left behind. The script
// functions are plain globals that the console looks up by name, so the chunk defines them before
// RunFile needs them.
TEST(ConsoleScriptTest, MethodsAndTheScriptFunctionsItCalls)
{
    InstallScriptModules(GetGameScriptModules());
    TempDir dir;
    // No engine, so no kit: the blocking prompt has no loop to run and returns at once.
    Quarnel::CPointer<CConsole> console(new CConsole(nullptr, nullptr, dir / "ConsoleHistory.txt"));
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // The instance is about to take over the global that holds the script class, so the class is
    // kept here and put back at the end.
    luabind::object consoleClass = luabind::globals(L)["Console"];
    ScriptHost::Instance().SetGlobal("Console", console.Get());
    const std::string commands = dir.Write("cmds.txt", "; skipped\nhello\n");
    ASSERT_EQ(RunScriptChunk("function ProcessConsoleCommand(c, line)\n"
                             "  assert(c == Console)\n"
                             "  return 'got ' .. line\n"
                             "end\n"
                             "function GetAutocompletion(c, typed, input) return input .. '!' end\n"
                             "Console:Log('logged')\n"
                             "Console:RegisterCommand('help')\n"
                             "Console:SetHeight(50)\n"
                             "assert(Console:IsVisible() == false)\n"
                             "assert(Console:RunFile('" +
                                 commands +
                                 "') == true)\n"
                                 "assert(Console:RunFile('" +
                                 dir.Path() +
                                 "/none.txt') == false)\n"
                                 "Console:ClearHistory()\n"
                                 "\n"
                                 "Console:BlockExecution()\n",
                             "=level.lua"),
              "");
    EXPECT_EQ(console->GetHeight(), 50u);
    EXPECT_EQ(console->GetCommands(), std::vector<std::string>{"help"});
    EXPECT_TRUE(console->GetHistory().empty());
    // The output starts with the newest line, so it reads backwards through the chunk: the prompt,
    // the error for the missing file, the answer to "hello", then the first log. The ";" line of
    // the command file leaves no entry.
    auto line = console->GetOutput().begin();
    EXPECT_EQ(*line++, "Script execution blocked at =level.lua line: 14. Continue?");
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(line++->rfind("Error: ", 0), 0u);
    EXPECT_EQ(*line++, "got hello");
    EXPECT_EQ(*line++, "logged");
    EXPECT_TRUE(console->IsVisible()) << "the prompt shows the console";
    EXPECT_FALSE(console->IsBlocked());

    console->Activate();
    console->OnChar('x');
    // The only registered command is "help", which does not begin with "x", so GetAutocompletion
    // gets the input and its "x!" becomes the input line.
    console->OnKey(9, false);
    EXPECT_EQ(console->GetInputLine(), "x!") << "no command matches: the script completes";
    ScriptHost::Instance().SetGlobal("Console", consoleClass); // the console object goes now
}

} // namespace
