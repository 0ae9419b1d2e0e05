#pragma once
// The in-game developer console: a strip at the top of the screen with the last 25 output
// lines above an input line. While shown (not paused) its update takes every pending kit
// input event, and the keyboard is its own (CKeyboardOwner): nothing typed into it reaches
// the game as well. An entered line goes to the Lua function "ProcessConsoleCommand", Tab
// completes from the commands scripts registered (or "GetAutocompletion"), Up and Down
// walk the history, which is kept in "ConsoleHistory.txt" in the save folder and written
// again after every change, so a crash or a kill loses nothing. Script errors reach it
// through the console sink. "BlockExecution" holds a script in a nested kit loop until
// the user enters "y".
//
// Instance() lives until the process ends. Main thread only.

#include "Kit/HGE.h"
#include "Quarnel/Core/Element.h"
#include "Quarnel/Core/Script/ConsoleSink.h"

#include <list>
#include <string>
#include <vector>

class hgeFont;

namespace Quarnel {

class CResourceManager;

class CConsole : public CElement, public IConsoleOutput
{
public:
    static constexpr int kToggleKey = 192;
    static constexpr size_t kMaxOutputLines = 25;

    // The process's console on the engine's kit, its save folder and the resource manager:
    // registered as the Lua global "Console", attached to the console sink, and the scripts'
    // "RegisterConsoleCommands" called.
    static CConsole* Instance();
    static bool Exists();

    // Named "app_console", hidden and paused, drawing order 1000; loads the history file.
    // A null kit is the engine's kit at each use, null resources the process's manager.
    CConsole(HGE* kit, CResourceManager* resources, const std::string& historyPath);
    // Writes the history file.
    ~CConsole() override;

    void Update(float elapsed) override;
    void Render(int stamp) override;
    // Clears the paused flag and empties the input line.
    virtual void Activate();

    void ConsolePrint(const std::string& line) override { AddLine(line); }
    // Visible and active.
    void ShowConsole() override;
    // The key 192's toggle: hide and pause when visible, else activate and show.
    void Toggle();

    void AddLine(const std::string& text);
    void RegisterCommand(const std::string& name);
    bool RunFile(const std::string& path);
    void ClearHistory();
    void SetHeight(unsigned height) { m_height = height; }
    unsigned GetHeight() const { return m_height; }

    // Shows where the script stands, then runs the kit's loop with only the console's
    // update until "y" is entered, the window closes or the loop cannot run; the frame
    // function and the block are restored in every case.
    void BlockExecution(const std::string& source, int line);
    bool IsBlocked() const { return m_blocked; }

    bool OnKey(int key, bool ctrl);
    void OnChar(int chr);
    void ExecuteCommand(const std::string& line);
    void Autocomplete();

    const std::string& GetInputLine() const { return m_inputLine; }
    const std::vector<std::string>& GetHistory() const { return m_history; }
    unsigned GetHistoryIndex() const { return m_historyIndex; }
    // Newest first.
    const std::list<std::string>& GetOutput() const { return m_output; }
    const std::vector<std::string>& GetCommands() const { return m_commands; }

protected:
    // The script's answer to an entered line ("ProcessConsoleCommand").
    virtual std::string ProcessCommandScript(const std::string& line);
    // False when "GetAutocompletion" is no function; else its result in completion.
    virtual bool AutocompletionScript(const std::string& typed, const std::string& input, std::string* completion);
    // The clipboard's text in UTF-8; false when it holds none. Ctrl+V appends it in the code
    // page of typed text, without the characters the page lacks.
    virtual bool ClipboardText(std::string* text);

private:
    static bool NestedFrame();
    HGE* Kit() const;
    hgeFont* Font();
    float LineHeight();
    void LoadHistory();
    void SaveHistory();

    HGE* m_kit;
    CResourceManager* m_resources;
    bool m_blocked = false;
    std::string m_inputLine;
    std::string m_typedText;
    std::vector<std::string> m_history;
    std::list<std::string> m_output;
    std::vector<std::string> m_commands;
    unsigned m_historyIndex = 0;
    unsigned m_height = 100;
    std::string m_historyPath;
};

} // namespace Quarnel
