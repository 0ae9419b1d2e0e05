// The developer console on a kit that queues input events and runs nested loops, with its
// script calls answered by the test: keys and characters, history and its file,
// completion, output, "RunFile" and the blocking prompt.
#include "Quarnel/GUI/Console.h"

#include "Kit/hgeFont.h"
#include "Quarnel/Render/RenderTestKit.h"
#include "Quarnel/Render/ResourceManager.h"
#include "Quarnel/Core/Pointer.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Quarnel::CConsole;

// Input events queued by the test; System_Start runs the frame function until it returns
// true, the loop is closed (the window) or a safety limit is reached.
class ConsoleKit : public RenderTestKit
{
public:
    // Removes the event it hands out, so a caller that reads until false drains the queue; on an
    // empty queue *event is left as it was.
    bool Input_GetEvent(hgeInputEvent* event) override
    {
        if (events.empty())
            return false;
        *event = events.front();
        events.pop_front();
        return true;
    }
    // Keeps the frame function alone and drops other callbacks. With the getter below, a caller
    // can save the function, put in its own and restore the first one later.
    void System_SetStateFunc(hgeFuncState state, hgeCallback value) override
    {
        if (state == HGE_FRAMEFUNC)
            frameFunc = value;
    }
    hgeCallback System_GetStateFunc(hgeFuncState state) override
    {
        return state == HGE_FRAMEFUNC ? frameFunc : nullptr;
    }
    float Timer_GetDelta() override { return 0.016f; }
    // Answers only SYSTEM/CodePage, and only once a test has set it; otherwise the caller's own
    // default comes back, as with a setting that is absent.
    int Ini_GetInt(const char* section, const char* name, int def_val) override
    {
        if (codePage != 0 && std::string(section) == "SYSTEM" && std::string(name) == "CodePage")
            return codePage;
        return def_val;
    }
    // Each pass runs onFrame first, then the close check, then the frame function, so events a
    // test queues in onFrame are there for the same frame's function to read. A closed window, a
    // missing frame function and the 1000-frame limit all return true; only startWorks being false
    // returns false, before any frame has run.
    bool System_Start() override
    {
        ++starts;
        if (!startWorks)
            return false;
        for (int frame = 0; frame < 1000; ++frame) {
            if (onFrame)
                onFrame(frame);
            if (closeAtFrame == frame)
                return true;
            if (!frameFunc || frameFunc())
                return true;
            // Reached only when the frame function asked to go on, so the frame that ends the loop
            // is not counted: an end in frame 5 leaves frames at 5, for frames 0 to 4.
            ++frames;
        }
        return true;
    }

    void Key(int key, int chr = 0, int flags = 0)
    {
        hgeInputEvent event{};
        event.type = INPUT_KEYDOWN;
        event.key = key;
        event.chr = chr;
        event.flags = flags;
        events.push_back(event);
    }
    void Type(const std::string& text)
    {
        // Letters carry the key code of their capital, as a keyboard would send it: 'a' becomes
        // key 65 with character 97. The cast keeps bytes above 127 from turning negative where
        // char is signed.
        for (char c : text)
            Key(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, static_cast<unsigned char>(c));
    }
    void Enter() { Key(13, 13); }

    std::deque<hgeInputEvent> events;
    hgeCallback frameFunc = nullptr;
    std::function<void(int)> onFrame;
    // Frames count from 0, so -1 never matches and the window stays open.
    int closeAtFrame = -1;
    int codePage = 0; // the settings' code page of typed text; 0: none set
    bool startWorks = true;
    int starts = 0;
    int frames = 0;
};

// Script answers replaced: entered lines are recorded.
class TestConsole : public CConsole
{
public:
    using CConsole::CConsole;

    std::vector<std::string> processed;
    std::string answer;
    bool hasCompletion = false;
    std::string completion;
    std::string clipboard;
    std::vector<std::pair<std::string, std::string>> completionArgs;

protected:
    std::string ProcessCommandScript(const std::string& line) override
    {
        processed.push_back(line);
        return answer;
    }
    // Notes the arguments and fills *result even when it returns false, so a test can see that the
    // console goes by the returned flag and not by the text.
    bool AutocompletionScript(const std::string& typed, const std::string& input, std::string* result) override
    {
        completionArgs.push_back({typed, input});
        *result = completion;
        return hasCompletion;
    }
    bool ClipboardText(std::string* text) override
    {
        *text = clipboard;
        return !clipboard.empty();
    }
};

// Stands for the frame function in place before a nested loop; tests compare its address to see
// that it was restored. Returning false means "go on".
bool TestFrame()
{
    return false;
}

class ConsoleTest : public RenderTest
{
protected:
    // The kit is substituted before the resource manager and the console are made, so both are
    // built with the test's kit already in place.
    void SetUp() override
    {
        RenderTest::SetUp();
        HelperKit::Substitute(&kit);
        resources = std::make_unique<Quarnel::CResourceManager>();
        dir.Write("save/other.txt", ""); // the save folder exists before the console
        console = Make();
    }
    // The console goes first because it was given a raw pointer to the resource manager, which
    // must outlive it.
    void TearDown() override
    {
        console.Reset();
        resources.reset();
        RenderTest::TearDown();
    }

    // Every console made here uses the same history path and the same kit. A second one therefore
    // reads what the first has written, and queued events go to whichever console is updated
    // first.
    Quarnel::CPointer<TestConsole> Make()
    {
        return Quarnel::CPointer<TestConsole>(new TestConsole(&kit, resources.get(), HistoryPath()));
    }
    std::string HistoryPath() const { return dir / "save/ConsoleHistory.txt"; }
    void Frame() { console->Update(0.016f); }
    void Enter(const std::string& line)
    {
        kit.Type(line);
        kit.Enter();
        Frame();
    }

    ConsoleKit kit;
    std::unique_ptr<Quarnel::CResourceManager> resources;
    Quarnel::CPointer<TestConsole> console;
};

TEST_F(ConsoleTest, CreatedHiddenPausedAndNamed)
{
    EXPECT_EQ(console->GetName(), "app_console");
    EXPECT_EQ(console->GetOrder(), 1000);
    EXPECT_FALSE(console->IsVisible());
    EXPECT_TRUE(console->IsPaused());
    console->Toggle();
    EXPECT_TRUE(console->IsVisible());
    EXPECT_FALSE(console->IsPaused());
    console->Toggle();
    EXPECT_FALSE(console->IsVisible());
    EXPECT_TRUE(console->IsPaused());
}

// The accepted range is 32 to 125: '}' is the last character taken, 126 and 31 are refused. Only
// typed characters are held to it; pasted text may bring bytes above 126, as the paste test shows.
TEST_F(ConsoleTest, CharactersEditTheInputLine)
{
    struct SCase
    {
        const char* name;
        std::vector<int> chars;
        std::string line;
    };
    const SCase cases[] = {
        {"printable range", {'a', ' ', '}', '!'}, "a }!"},
        {"tilde and above refused", {'a', 126, 127, 200, 'b'}, "ab"},
        {"control characters refused", {'a', 9, 27, 31}, "a"},
        {"backspace removes the last", {'a', 'b', 8}, "a"},
        {"backspace on empty", {8, 8, 'c'}, "c"},
    };
    for (const SCase& c : cases) {
        // Empties the line left by the case before; without it the second case would start from "a
        // }!".
        console->Activate();
        for (int chr : c.chars)
            kit.Key(0, chr);
        Frame();
        EXPECT_EQ(console->GetInputLine(), c.line) << c.name;
    }
}

TEST_F(ConsoleTest, UpdateTakesEveryEventAndOnlyKeyDowns)
{
    kit.Key(CConsole::kToggleKey, '`'); // the toggle key's own character is not typed
    // The unwanted events carry the character 'z', so one taken by mistake would show in the line.
    hgeInputEvent up{};
    up.type = INPUT_KEYUP;
    up.chr = 'z';
    kit.events.push_back(up);
    hgeInputEvent click{};
    click.type = INPUT_MBUTTONDOWN;
    click.chr = 'z';
    kit.events.push_back(click);
    kit.Type("ok");
    kit.Key('V', 'v'); // V without Ctrl is a character
    console->clipboard = "PASTE";
    kit.Key('V', 0, HGEINP_CTRL);
    Frame();
    EXPECT_TRUE(kit.events.empty());
    EXPECT_EQ(console->GetInputLine(), "okvPASTE");
}

// The clipboard's UTF-8 lands in the code page of typed text, as the kit's settings choose
// it; what the page lacks is left out.
TEST_F(ConsoleTest, PasteIsInTheCodePageOfTypedText)
{
    struct SCase
    {
        const char* name;
        int codePage;
        const char* clipboard;
        std::string line;
    };
    // U+0436 is byte E6 in page 1251 and has no place in 1252, so the same clipboard gives two
    // different lines. The Central European result is split into two literals because a hex escape
    // takes in every hex digit after it: "\xE8er" would read the 'e' as part of the number.
    const SCase cases[] = {
        {"western by default", 0, "Zo\u00EB \u0436!", "Zo\xEB !"},
        {"western chosen", 1252, "\u00E4\u20AC", "\xE4\x80"},
        {"cyrillic", 1251, "Zo\u00EB \u0436!", "Zo \xE6!"},
        {"central european", 1250, "\u010Der\u0148",
         "\xE8"
         "er\xF2"},
        {"unknown page is western", 866, "\u00E9\u0436", "\xE9"},
        {"nothing the page has", 1252, "\u0436\u4E2D", ""},
    };
    for (const SCase& c : cases) {
        console->Activate();
        // Set after the console was made, so the page must be looked up later than construction
        // for the cases to differ.
        kit.codePage = c.codePage;
        console->clipboard = c.clipboard;
        kit.Key('V', 0, HGEINP_CTRL);
        Frame();
        EXPECT_EQ(console->GetInputLine(), c.line) << c.name;
    }
}

// Spaces around a typed line are cut before it is used, so "  first  " and "first" are the same
// entry. The repeat still runs but adds nothing to the history, and a blank line does neither.
TEST_F(ConsoleTest, EnteredLinesGoToTheScriptAndTheHistoryOnce)
{
    console->answer = "done";
    Enter("  first  ");
    Enter("first");
    Enter("second");
    Enter("   ");
    EXPECT_EQ(console->processed, (std::vector<std::string>{"first", "first", "second"}));
    EXPECT_EQ(console->GetHistory(), (std::vector<std::string>{"first", "second"}));
    // An index equal to the number of entries means "past the newest", where the input line is
    // empty.
    EXPECT_EQ(console->GetHistoryIndex(), 2u);
    EXPECT_EQ(console->GetOutput().front(), "done");
    EXPECT_EQ(console->GetInputLine(), "");

    struct SStep
    {
        int key;
        std::string line;
        unsigned index;
    };
    // Key 38 is Up and 40 is Down. From index 2, Up gives 1 and 0 and stays at 0; Down climbs back
    // to 2, clears the line and stays there.
    const SStep steps[] = {
        {38, "second", 1}, {38, "first", 0}, {38, "first", 0}, {40, "second", 1}, {40, "", 2}, {40, "", 2},
    };
    for (const SStep& step : steps) {
        kit.Key(step.key);
        Frame();
        EXPECT_EQ(console->GetInputLine(), step.line) << step.key;
        EXPECT_EQ(console->GetHistoryIndex(), step.index) << step.key;
    }
}

// The file's first line is the history index and each further line one entry, so "3" heads the
// file after three lines have been entered.
TEST_F(ConsoleTest, HistoryFileIsWrittenAfterEveryLineAndReadBack)
{
    Enter("one");
    EXPECT_EQ(TempDir::Read(HistoryPath()), "1\none\n") << "written at once, not at destruction";
    Enter("two");
    Enter("three");
    EXPECT_EQ(TempDir::Read(HistoryPath()), "3\none\ntwo\nthree\n");

    auto again = Make();
    EXPECT_EQ(again->GetHistory(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(again->GetHistoryIndex(), 3u);

    console->ClearHistory();
    EXPECT_EQ(TempDir::Read(HistoryPath()), "0\n");
}

TEST_F(ConsoleTest, UnreadableHistoryIsAWarningAndAFreshHistory)
{
    console.Reset();
    std::filesystem::remove(HistoryPath());
    // A directory at this path makes both reading and writing fail while the path itself exists.
    std::filesystem::create_directory(HistoryPath()); // a folder of the history's name
    auto fresh = Make();
    EXPECT_TRUE(fresh->GetHistory().empty());
    EXPECT_EQ(fresh->GetHistoryIndex(), 0u);
    std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].level, "Warning");
    EXPECT_NE(rows[0].text.find("ConsoleHistory.txt cannot be read"), std::string::npos) << rows[0].text;
    // Lines still run; the history that cannot be written is kept in memory.
    console = fresh;
    // Enter drives the console member, which is why the fresh console was put there first.
    Enter("first");
    EXPECT_EQ(console->GetHistory(), std::vector<std::string>{"first"});
    EXPECT_TRUE(std::filesystem::is_directory(HistoryPath()));
}

// A stored index within the entries is kept, even when it is not at the end: "1" with two entries
// stays 1. A larger one is cut to the number of entries, so "9" with one entry becomes 1.
TEST_F(ConsoleTest, HistoryFileFormsAreRead)
{
    struct SCase
    {
        const char* name;
        std::string content;
        std::vector<std::string> entries;
        unsigned index;
    };
    const SCase cases[] = {
        {"empty lines are entries", "2\na\n\nb\n", {"a", "", "b"}, 2},
        {"text after the last line feed", "1\na\nb", {"a", "b"}, 1},
        {"index beyond the entries", "9\na\n", {"a"}, 1},
        {"only the index", "0\n", {}, 0},
        {"CRLF line ends", "2\r\na\r\nb\r\n", {"a", "b"}, 2},
    };
    for (const SCase& c : cases) {
        dir.Write("save/ConsoleHistory.txt", c.content);
        auto loaded = Make();
        EXPECT_EQ(loaded->GetHistory(), c.entries) << c.name;
        EXPECT_EQ(loaded->GetHistoryIndex(), c.index) << c.name;
    }
    dir.Write("save/ConsoleHistory.txt", "9\na\n");
    auto clamped = Make();
    kit.Key(40);
    clamped->Update(0.0f);
    EXPECT_EQ(clamped->GetInputLine(), "");
    kit.Key(38);
    clamped->Update(0.0f);
    EXPECT_EQ(clamped->GetInputLine(), "a") << "Up never reads past the history";
}

TEST_F(ConsoleTest, TabCyclesMatchingCommandsThenAsksTheScript)
{
    // "print" is registered twice but listed once, at its first place; that order is also the
    // order Tab goes through.
    for (const char* name : {"print", "quit", "printall", "print"})
        console->RegisterCommand(name);
    EXPECT_EQ(console->GetCommands(), (std::vector<std::string>{"print", "quit", "printall"}));

    kit.Key(9);
    Frame();
    EXPECT_EQ(console->GetInputLine(), "") << "an empty line is not completed";

    kit.Type("pr");
    Frame();
    // Tab must keep matching against the typed "pr", not the line it has just filled in: "print "
    // with its space is no prefix of "printall".
    for (const char* expected : {"print ", "printall ", "print ", "printall "}) {
        kit.Key(9);
        Frame();
        EXPECT_EQ(console->GetInputLine(), expected);
    }

    console->Activate();
    kit.Type("x");
    kit.Key(9);
    Frame();
    EXPECT_EQ(console->GetInputLine(), "x") << "no script completion: unchanged";
    console->hasCompletion = true;
    console->completion = "xyz";
    kit.Key(9);
    Frame();
    EXPECT_EQ(console->GetInputLine(), "xyz");
    // Exactly two calls, both for "x": neither the empty line nor the lines that matched a command
    // reached the script.
    ASSERT_EQ(console->completionArgs.size(), 2u);
    EXPECT_EQ(console->completionArgs[1], (std::pair<std::string, std::string>{"x", "x"}));
}

TEST_F(ConsoleTest, CtrlUpAndDownChangeTheHeightByOneLine)
{
    hgeFont* font = resources->GetFont("SystemFont", true, false).Get();
    ASSERT_NE(font, nullptr);
    const unsigned line = static_cast<unsigned>(font->GetHeight());
    ASSERT_GT(line, 0u);
    kit.Key(40, 0, HGEINP_CTRL);
    Frame();
    EXPECT_EQ(console->GetHeight(), 100u + line);
    EXPECT_TRUE(console->GetHistory().empty());
    // Half a line is less than one step, so taking a whole line from this unsigned height would
    // wrap round to a huge value if it were not held at 0.
    console->SetHeight(line / 2);
    kit.Key(38, 0, HGEINP_CTRL);
    Frame();
    EXPECT_EQ(console->GetHeight(), 0u) << "never below 0";
}

TEST_F(ConsoleTest, OutputKeepsTheNewest25)
{
    for (int i = 1; i <= 30; ++i)
        console->AddLine("line " + std::to_string(i));
    ASSERT_EQ(console->GetOutput().size(), 25u);
    EXPECT_EQ(console->GetOutput().front(), "line 30");
    EXPECT_EQ(console->GetOutput().back(), "line 6");
}

// Unlike typed lines, lines from a file keep their outer spaces, and the last one runs without a
// line feed after it.
TEST_F(ConsoleTest, RunFileSkipsCommentsAndEmptyLines)
{
    std::string path = dir.Write("commands.txt", "; comment\nfirst\n\n  spaced \nlast");
    EXPECT_TRUE(console->RunFile(path));
    EXPECT_EQ(console->processed, (std::vector<std::string>{"first", "  spaced ", "last"}));
    EXPECT_FALSE(console->RunFile(dir / "missing.txt"));
    EXPECT_EQ(console->GetOutput().front(), "Error: No such file or directory\n");
}

TEST_F(ConsoleTest, BlockExecutionWaitsForYInANestedLoopAndRestoresTheFrameFunction)
{
    kit.frameFunc = &TestFrame;
    // Called from inside BlockExecution, by the nested loop. The "n" queued in frame 2 must leave
    // the console blocked, so the check goes on holding until the "y" of frame 5.
    kit.onFrame = [this](int frame) {
        if (frame == 2) {
            kit.Type("n");
            kit.Enter();
        }
        if (frame == 5) {
            kit.Type("y");
            kit.Enter();
        }
        if (frame < 5) {
            EXPECT_TRUE(console->IsBlocked());
        }
    };
    console->BlockExecution("@data/Scripts/Level.lua", 42);
    EXPECT_EQ(console->GetOutput().front(), "Script execution blocked at @data/Scripts/Level.lua line: 42. Continue?");
    EXPECT_FALSE(console->IsBlocked());
    EXPECT_EQ(kit.frames, 5) << "frames 0..4 ran, frame 5 answered";
    EXPECT_EQ(kit.frameFunc, &TestFrame);
    EXPECT_TRUE(console->IsVisible());
    EXPECT_TRUE(console->processed.empty()) << "answers go neither to the script";
    EXPECT_TRUE(console->GetHistory().empty()) << "nor to the history";
}

// Both ways out must unblock the console and restore the frame function: a loop that started and
// was closed at frame 3, and one that returned false before its first frame.
TEST_F(ConsoleTest, BlockExecutionEndsWhenTheLoopEndsWithoutAnAnswer)
{
    struct SCase
    {
        const char* name;
        int closeAtFrame;
        bool startWorks;
    };
    const SCase cases[] = {
        {"window closed", 3, true},
        {"loop cannot start", -1, false},
    };
    for (const SCase& c : cases) {
        kit.frameFunc = &TestFrame;
        kit.closeAtFrame = c.closeAtFrame;
        kit.startWorks = c.startWorks;
        console->BlockExecution("chunk", 1);
        EXPECT_FALSE(console->IsBlocked()) << c.name;
        EXPECT_EQ(kit.frameFunc, &TestFrame) << c.name;
        Enter("after");
        EXPECT_EQ(console->processed.back(), "after") << c.name << ": lines reach the script again";
    }
}

} // namespace
