/*
 * Runs a text console over the game: it edits an input line, hands finished lines to a Lua
 * function and shows the answers. Update drains the kit's key events into OnKey and, for keys not
 * taken there, OnChar; Enter leads to ExecuteCommand, which records the line, calls the script and
 * adds its answer to the output that Render draws. The history goes to a file after each recorded
 * command and is read back by the constructor. BlockExecution holds a running script by starting a
 * nested kit loop, which shares its state with NestedFrame through the file's globals.
 */
#include "Quarnel/GUI/Console.h"

#include "Kit/CodePage.h"
#include "Kit/hgeFont.h"
#include "Platform/FileRead.h"
#include "Platform/PathResolver.h"
#include "Quarnel/Core/Drawing.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/KeyboardOwner.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Render/ResourceManager.h"
#include "Quarnel/Core/AtomicFile.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace Quarnel {

namespace {

const char kHistoryFileName[] = "ConsoleHistory.txt";
const char kSystemFont[] = "SystemFont";

constexpr int kKeyTab = 9;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
constexpr int kKeyV = 86;

CConsole* g_instance = nullptr; // one reference held for the process's life
// The kit's frame function is a plain function with no user argument, so NestedFrame finds its
// console and the function to put back in these globals.
CConsole* g_blocking = nullptr; // the console whose nested loop runs
hgeCallback g_savedFrameFunc = nullptr;

// Text of blanks alone gives an empty string. For "  help \n" first is 2 and last is 5, so four
// characters are kept.
std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Autocomplete leaves a space after a completed name; this turns "god " back into "god" for the
// lookup.
std::string FirstWord(const std::string& text)
{
    std::istringstream in(text);
    std::string word;
    in >> word;
    return word;
}

} // namespace

CConsole* CConsole::Instance()
{
    if (g_instance)
        return g_instance;
    PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
    // The file name is appended without a separator, so the folder string has to end in one. With
    // no engine the history path is the bare file name.
    const std::string folder = engine ? engine->GetSaveFolder() : std::string();
    // No kit of its own: the engine's kit at each use, as engines may come and go.
    // The resource manager too is taken at first use: a console that is never drawn needs none.
    g_instance = new CConsole(nullptr, nullptr, folder + kHistoryFileName);
    g_instance->AddRef(); // never released: the console lives until the process ends
    // While shown it takes the keyboard: nothing typed into it reaches the game as well.
    CKeyboardOwner::Set(g_instance);
    // The global must be set before RegisterConsoleCommands runs, so that the script can use it.
    // g_instance is already set as well, so a call to Instance from that script returns this
    // console and does not build a second one.
    ScriptHost::Instance().SetGlobal("Console", g_instance);
    ConsoleSink::Instance().Attach(g_instance);
    ScriptHost::Instance().CallFunction("RegisterConsoleCommands");
    return g_instance;
}

// Lets a caller ask without creating the console, which Instance would do.
bool CConsole::Exists()
{
    return g_instance != nullptr;
}

CConsole::CConsole(HGE* kit, CResourceManager* resources, const std::string& historyPath)
    : m_kit(kit), m_resources(resources), m_historyPath(historyPath)
{
    SetName("app_console");
    LoadHistory();
    SetOrder(1000);
    SetVisible(false);
    SetPaused(true);
}

CConsole::~CConsole()
{
    // Another owner may have taken the keyboard since; only this console's own claim is withdrawn.
    if (CKeyboardOwner::Get() == this)
        CKeyboardOwner::Set(nullptr);
    SaveHistory();
}

void CConsole::Activate()
{
    SetPaused(false);
    m_inputLine.clear();
}

void CConsole::ShowConsole()
{
    SetVisible(true);
    Activate();
}

void CConsole::Toggle()
{
    if (IsVisible()) {
        SetPaused(true);
        SetVisible(false);
    } else {
        Activate();
        SetVisible(true);
    }
}

void CConsole::AddLine(const std::string& text)
{
    // The newest line is at the front, the order in which Render walks upwards. One line in and at
    // most one out keeps the size within the limit.
    m_output.push_front(text);
    if (m_output.size() > kMaxOutputLines)
        m_output.pop_back();
}

void CConsole::RegisterCommand(const std::string& name)
{
    // A name is kept once because Autocomplete steps on from the first match it finds: with a, a,
    // b it would find the first a each time and never reach b.
    if (std::find(m_commands.begin(), m_commands.end(), name) == m_commands.end())
        m_commands.push_back(name);
}

void CConsole::ClearHistory()
{
    m_history.clear();
    m_historyIndex = 0;
    // Saved at once, so the old entries do not come back at the next start.
    SaveHistory();
}

HGE* CConsole::Kit() const
{
    // The result may be null when no kit was given and no engine runs; callers test for it.
    if (m_kit)
        return m_kit;
    return PelfroFramework::GetEngineKit();
}

void CConsole::Update(float /*elapsed*/)
{
    HGE* kit = Kit();
    if (!kit)
        return;
    hgeInputEvent event;
    // Takes all waiting events, so several keys pressed within one frame arrive in order. Events
    // other than key presses are dropped here.
    while (kit->Input_GetEvent(&event)) {
        if (event.type != INPUT_KEYDOWN)
            continue;
        if (!OnKey(event.key, (event.flags & HGEINP_CTRL) != 0))
            OnChar(event.chr);
    }
}

bool CConsole::OnKey(int key, bool ctrl)
{
    switch (key) {
    case kKeyTab:
        Autocomplete();
        return true;
    case kKeyUp:
        if (ctrl) {
            // Never below 0: an unsigned height would wrap.
            const int step = static_cast<int>(LineHeight());
            // The subtraction is done in int: a height of 10 and a step of 24 give -14, which
            // becomes 0.
            m_height = static_cast<unsigned>(std::max(0, static_cast<int>(m_height) - step));
        } else if (m_historyIndex > 0) {
            // An index equal to the history's size means "past the newest entry". With three
            // entries and index 3, Up shows entry 2, then 1, then 0, and stays there.
            --m_historyIndex;
            if (m_historyIndex < m_history.size())
                m_inputLine = m_history[m_historyIndex];
        }
        return true;
    case kKeyDown:
        if (ctrl) {
            m_height += static_cast<unsigned>(LineHeight());
        } else {
            // Stepping past the newest entry empties the line and pins the index to the size: with
            // three entries, 2 becomes 3, and a further Down makes 4 and is set back to 3.
            ++m_historyIndex;
            if (m_historyIndex < m_history.size()) {
                m_inputLine = m_history[m_historyIndex];
            } else {
                m_historyIndex = static_cast<unsigned>(m_history.size());
                m_inputLine.clear();
            }
        }
        return true;
    case kKeyV:
        // Without Ctrl the key is left to OnChar, which types the letter.
        if (!ctrl)
            return false;
        {
            // The clipboard holds UTF-8; the line is in the code page of typed text.
            std::string text;
            if (ClipboardText(&text)) {
                CodePage page;
                if (HGE* kit = Kit())
                    page.Select(kit->Ini_GetInt("SYSTEM", "CodePage", CodePage::kDefault));
                m_inputLine += page.FromUtf8(text);
            }
        }
        return true;
    // Swallowed so that the key's character is not typed into the line; the toggling itself is not
    // done here.
    case kToggleKey:
        return true;
    default:
        return false;
    }
}

void CConsole::OnChar(int chr)
{
    if (chr == 8) {
        if (!m_inputLine.empty())
            m_inputLine.pop_back();
    } else if (chr == 13) {
        // A copy, because the command may reach BlockExecution, whose nested loop clears and edits
        // m_inputLine while ExecuteCommand still uses the line.
        const std::string line = Trim(m_inputLine);
        ExecuteCommand(line);
        m_inputLine.clear();
        m_typedText.clear();
        return;
    } else if (chr >= 32 && chr <= 125) {
        m_inputLine += static_cast<char>(chr);
    } else {
        return;
    }
    // m_typedText holds what the user typed, without later completions, so repeated Tabs keep
    // matching the same prefix. Typing after a completion makes the whole line the new prefix.
    m_typedText = m_inputLine;
}

void CConsole::ExecuteCommand(const std::string& line)
{
    // While a script is blocked, lines are answers and not commands: exactly "y" releases it,
    // anything else is ignored, and neither enters the history.
    if (m_blocked) {
        if (line == "y")
            m_blocked = false;
        return;
    }
    if (line.empty())
        return;
    // Only a repeat of the newest entry is skipped: a, a is stored once, but a, b, a gives three
    // entries.
    if (m_history.empty() || m_history.back() != line)
        m_history.push_back(line);
    m_historyIndex = static_cast<unsigned>(m_history.size());
    // Written now: nothing destroys the console, and a crash must not lose the line.
    SaveHistory();
    const std::string answer = ProcessCommandScript(line);
    if (!answer.empty())
        AddLine(answer);
}

void CConsole::Autocomplete()
{
    if (m_inputLine.empty())
        return;
    std::vector<std::string> matches;
    for (const std::string& command : m_commands)
        if (command.compare(0, m_typedText.size(), m_typedText) == 0)
            matches.push_back(command);
    if (!matches.empty()) {
        const std::string word = FirstWord(m_inputLine);
        // Tab cycles through the matches in the order of registration. With give, god and goto and
        // "g" typed, the word "g" is no match, so the first Tab gives "give "; the next ones give
        // "god ", "goto " and "give " again.
        auto at = std::find(matches.begin(), matches.end(), word);
        if (at != matches.end() && at + 1 != matches.end())
            m_inputLine = *(at + 1) + " ";
        else
            m_inputLine = matches.front() + " ";
        return;
    }
    std::string completion;
    if (AutocompletionScript(m_typedText, m_inputLine, &completion))
        m_inputLine = completion;
}

bool CConsole::RunFile(const std::string& path)
{
    std::ifstream in(ResolvePath(path));
    if (!in) {
        AddLine(std::string("Error: ") + std::strerror(errno) + "\n");
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Lines are run as if typed, so they enter the history too. A semicolon marks a comment
        // only as the very first character, as the line is not trimmed.
        if (line.empty() || line[0] == ';')
            continue;
        ExecuteCommand(line);
    }
    // True means that the file was opened; it says nothing of how the commands went.
    return true;
}

void CConsole::BlockExecution(const std::string& source, int line)
{
    AddLine("Script execution blocked at " + source + " line: " + std::to_string(line) + ". Continue?");
    // Set before the loop starts, since NestedFrame ends the loop as soon as it sees the flag
    // clear.
    m_blocked = true;
    SetVisible(true);
    Activate();
    if (HGE* kit = Kit()) {
        // The outer values are kept in locals so that blocks can nest: an inner block saves
        // NestedFrame itself as the frame function and hands it back to the outer loop.
        CConsole* outerBlocking = g_blocking;
        hgeCallback saved = kit->System_GetState(HGE_FRAMEFUNC);
        hgeCallback outerSaved = g_savedFrameFunc;
        g_blocking = this;
        g_savedFrameFunc = saved;
        kit->System_SetState(HGE_FRAMEFUNC, &CConsole::NestedFrame);
        // Returns only when the kit's loop ends, which is what holds the calling script.
        kit->System_Start();
        // However the nested loop ended (answered, window closed, loop refused to run),
        // the game gets its frame function back and the script goes on unblocked.
        kit->System_SetState(HGE_FRAMEFUNC, saved);
        g_blocking = outerBlocking;
        g_savedFrameFunc = outerSaved;
    }
    // With no kit there is no loop in which to answer, so the script goes on at once.
    m_blocked = false;
}

// For the kit, a frame function that returns true ends the loop; false asks for another frame. The
// game's own frame function does not run meanwhile, so the console is updated from here.
bool CConsole::NestedFrame()
{
    CConsole* console = g_blocking;
    HGE* kit = console ? console->Kit() : nullptr;
    if (!kit)
        return true;
    console->Update(kit->Timer_GetDelta());
    if (console->m_blocked)
        return false;
    kit->System_SetState(HGE_FRAMEFUNC, g_savedFrameFunc);
    return true;
}

hgeFont* CConsole::Font()
{
    CResourceManager* resources = m_resources ? m_resources : CResourceManager::Instance();
    CFontHandle handle = resources->GetFont(kSystemFont, true, false);
    return handle.IsValid() ? handle.Get() : nullptr;
}

float CConsole::LineHeight()
{
    hgeFont* font = Font();
    // Without a font the step is 0, and Ctrl with Up or Down leaves the height unchanged.
    return font ? font->GetHeight() : 0.0f;
}

void CConsole::Render(int /*stamp*/)
{
    hgeFont* font = Font();
    if (!font)
        return;
    const float lineHeight = font->GetHeight();
    DrawFilledRect({0.0f, 0.0f, 1024.0f, static_cast<float>(m_height) + lineHeight});
    // The font comes from the resource manager and may be in use elsewhere, so its scale and
    // colour are put back at the end.
    const float oldScale = font->GetScale();
    const DWORD oldColor = font->GetColor();
    font->SetScale(0.7f);
    font->SetColor(0xFF00CC00);
    const float x = GetX() + 10.0f;
    const float bottom = GetY() + static_cast<float>(m_height);
    // Starts at 1 because row 0 is the input line. With a bottom of 400 and a line height of 20
    // the rows are 14 apart: the newest line is at 386, the one before at 372. Text is passed
    // through "%s" so that a percent sign in it is not read as a format.
    int i = 1;
    for (const std::string& line : m_output)
        font->printf(x, bottom - lineHeight * 0.7f * static_cast<float>(i++), HGETEXT_LEFT, "%s", line.c_str());
    font->SetColor(0xFFFFFFFF);
    font->SetScale(0.9f);
    font->printf(x, bottom, HGETEXT_LEFT, "> %s_", m_inputLine.c_str());
    font->SetScale(oldScale);
    font->SetColor(oldColor);
}

std::string CConsole::ProcessCommandScript(const std::string& line)
{
    return ScriptHost::Instance().ScriptCall<std::string>("ProcessConsoleCommand", this, line);
}

bool CConsole::AutocompletionScript(const std::string& typed, const std::string& input, std::string* completion)
{
    // The Lua function is optional, and calling a missing one would be an error. False leaves the
    // input line alone; after true even an empty answer replaces it.
    if (luabind::type(ScriptHost::Instance().GetGlobal("GetAutocompletion")) != LUA_TFUNCTION)
        return false;
    *completion = ScriptHost::Instance().ScriptCall<std::string>("GetAutocompletion", this, typed, input);
    return true;
}

bool CConsole::ClipboardText(std::string* text)
{
    // SDL's clipboard belongs to its video subsystem, so that has to be running first.
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText())
        return false;
    char* clip = SDL_GetClipboardText();
    if (!clip)
        return false;
    *text = clip;
    // SDL allocates the returned text, and the caller has to release it with SDL_free.
    SDL_free(clip);
    return true;
}

void CConsole::LoadHistory()
{
    m_history.clear();
    m_historyIndex = 0;
    std::string content;
    std::string error;
    std::string path = ResolvePath(m_historyPath);
    // Unreadable (a folder of that name, say) is a fresh history, never the end of the start.
    if (Platform::ReadWholeFile(path, content, &error) != Platform::EFileRead::kRead) {
        if (!error.empty())
            CGameLog::Warning("The console history {} cannot be read ({}): it starts empty.", {path, error});
        return;
    }
    char* end = nullptr;
    // The first line is the index, then comes one entry per line. For "2\nhelp\nquit\n" the number
    // ends at offset 1, the entries start at 2, and index 2 stands past "quit". Without digits the
    // index is 0.
    const unsigned long index = std::strtoul(content.c_str(), &end, 10);
    size_t at = static_cast<size_t>(end - content.c_str());
    if (content.compare(at, 2, "\r\n") == 0)
        at += 2; // a file saved with Windows line ends
    else if (at < content.size())
        ++at; // the line feed after the index
    while (at < content.size()) {
        size_t feed = content.find('\n', at);
        std::string entry = content.substr(at, feed == std::string::npos ? std::string::npos : feed - at);
        if (!entry.empty() && entry.back() == '\r')
            entry.pop_back();
        m_history.push_back(entry);
        // The last entry may lack its line feed; it is kept and ends the loop.
        if (feed == std::string::npos)
            break;
        at = feed + 1;
    }
    // An index beyond the entries must not let Up or Down read past them.
    m_historyIndex = static_cast<unsigned>(std::min<unsigned long>(index, m_history.size()));
}

void CConsole::SaveHistory()
{
    // An empty path turns saving off. Otherwise the layout must stay the one LoadHistory reads:
    // the index, then the entries from oldest to newest.
    if (m_historyPath.empty())
        return;
    std::string bytes = std::to_string(m_historyIndex) + "\n";
    for (const std::string& entry : m_history)
        bytes += entry + "\n";
    // A history that cannot be written is ignored, as one that cannot be read.
    WriteFileAtomically(ToSlashPath(m_historyPath), bytes);
}

} // namespace Quarnel
