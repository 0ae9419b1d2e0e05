/*
 * Drives the script host through failing and succeeding calls and checks what each leaves behind:
 * the returned value, the console lines, the row in the error log and the Lua stack. Most failures
 * are rows of a table that one parameterized test runs, after loading the script functions they
 * call. The separate tests cover scripts that tamper with debug or the global table, argument and
 * result conversion, and the state's allocator. Tests that alter a Lua global library or metatable
 * restore it before they end.
 */
#include "Quarnel/Core/Script/ScriptHost.h"

#include "ScriptTestFixture.h"

#include <luabind/luabind.hpp>

#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace {

// Each case's script, as DoString runs it, defines what the call needs.
const char kErrorScripts[] = R"lua(
function FailRuntime() local t = nil; return t.field end
function FailTable() error({}) end
function FailNil() error() end
function FailMarkup() error("a <b> & c") end
function ReturnsText() return "abc" end
function ReturnsNothing() end
)lua";

// One failing call and the traces it must leave. The console gets the plain message, while the log
// row is markup with escaped text, so the two are described by separate fields.
struct ErrorCase
{
    // Also becomes the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Makes the failing call; returns its result as text.
    std::function<std::string(ScriptHost&, const TempDir&)> call;
    // The default value of the call's result type written as text, such as "0" for an int or an
    // empty text for a string.
    std::string expectedResult;
    // It is 2 for the cases where DoString or DoFile cannot load the code, and 1 where a called
    // function fails. The log gets one row either way.
    int consoleLines;            // how many times the message is printed
    std::string consoleContains; // in the message
    std::string rowStarts;
    std::vector<std::string> rowContains;
    std::vector<std::string> rowLacks;
};

// Gives the bare word, without quotation marks, so that bool results fit the text comparison of
// the table.
std::string Quote(bool b)
{
    return b ? "true" : "false";
}

// These strings must stay above kErrorCases: the table is built from them at start-up, and objects
// in one source file are initialized in order of definition.
const std::string kLabel = "<strong>Lua error:</strong> ";
const std::string kTraceback = "<br />\n<strong>stack traceback:</strong><br />\n";

// The rows come in two forms. A text message is followed by "stack traceback:", while an error
// value that is a table or nil is described in words and followed by "stack:". FailTable, for
// example, raises {} and is logged as "(error object is a table value)". The rowLacks entries keep
// the two forms apart and catch unescaped markup.
const ErrorCase kErrorCases[] = {
    {"RuntimeErrorInFunction",
     [](ScriptHost& h, const TempDir&) { return h.ScriptCall<std::string>("FailRuntime"); },
     "",
     1,
     "attempt to index local 't' (a nil value)",
     kLabel + "[string \"",
     {"attempt to index local 't' (a nil value)" + kTraceback, "in function &lt;[string"},
     {"<strong>stack:</strong>"}},
    {"SyntaxErrorInString",
     [](ScriptHost& h, const TempDir&) { return Quote(h.DoString("x = = 1")); },
     "false",
     2,
     "unexpected symbol near '='",
     kLabel + "[string \"x = = 1\"]:1: unexpected symbol near '='<br />\n<strong>stack traceback:</strong>",
     {},
     {"<strong>stack:</strong>"}},
    {"SyntaxErrorInFileKeepsTheNameUsed",
     [](ScriptHost& h, const TempDir& dir) {
         dir.Write("Scripts/Broken.lua", "local a =\n");
         return Quote(h.DoFile(dir.Path() + "\\scripts\\BROKEN.lua"));
     },
     "false",
     2,
     "\\scripts\\BROKEN.lua:2: unexpected symbol near <eof>",
     kLabel,
     {"\\scripts\\BROKEN.lua:2: unexpected symbol near &lt;eof&gt;"},
     {"<eof>"}},
    {"MissingFile",
     [](ScriptHost& h, const TempDir& dir) { return Quote(h.DoFile(dir / "Missing.lua")); },
     "false",
     2,
     "cannot open ",
     kLabel + "cannot open ",
     {"Missing.lua"},
     {}},
    {"CallingANilGlobal",
     [](ScriptHost& h, const TempDir&) {
         // CallFunction has no result to compare, so the fixed text just shows that control came
         // back without an exception.
         h.CallFunction("NoSuchFunction");
         return std::string("returned");
     },
     "returned",
     1,
     "attempt to call a nil value",
     kLabel + "attempt to call a nil value<br />\n<strong>stack traceback:</strong>",
     {},
     {}},
    {"TableErrorValue",
     [](ScriptHost& h, const TempDir&) { return std::to_string(h.ScriptCall<int>("FailTable")); },
     "0",
     1,
     "(error object is a table value)",
     kLabel + "(error object is a table value)<br />\n<strong>stack:</strong><br />\n",
     {},
     {}},
    {"NilErrorValue",
     [](ScriptHost& h, const TempDir&) {
         // An empty luabind object converts to false, which prints as "0".
         return std::to_string(static_cast<bool>(h.ScriptCall<luabind::object>("FailNil")));
     },
     "0",
     1,
     "(error object is a nil value)",
     kLabel + "(error object is a nil value)<br />\n<strong>stack:</strong><br />\n",
     {},
     {}},
    {"MarkupInMessageAndTracebackIsEscaped",
     [](ScriptHost& h, const TempDir&) { return h.ScriptCall<std::string>("FailMarkup"); },
     "",
     1,
     "a <b> & c",
     kLabel + "[string \"",
     {"a &lt;b&gt; &amp; c" + kTraceback, "in function &lt;[string"},
     {"<b>", "function <"}},
    {"ResultThatCannotBeConverted",
     [](ScriptHost& h, const TempDir&) { return std::to_string(h.ScriptCall<int>("ReturnsText")); },
     "0",
     1,
     "unable to make cast to int",
     kLabel + "unable to make cast to int<br />\n<strong>stack traceback:</strong>",
     {},
     {}},
    {"MissingResult",
     [](ScriptHost& h, const TempDir&) { return h.ScriptCall<std::string>("ReturnsNothing"); },
     "",
     1,
     "unable to make cast to std::__cxx11::basic_string",
     kLabel + "unable to make cast to std::",
     {},
     {}},
};

// googletest finds this overload by the argument's type and uses it to print the parameter, which
// has no stream operator of its own.
void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScriptHostErrorTest : public ScriptTest, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(ScriptHostErrorTest, ReportsOnceAndReturnsTheDefault)
{
    const ErrorCase& c = GetParam();
    ASSERT_TRUE(Host().DoString(kErrorScripts));
    // Cleared after the set-up script, so that the counts below belong to the failing call alone.
    m_console.lines.clear();
    m_console.shows = 0;

    EXPECT_EQ(c.call(Host(), m_dir), c.expectedResult);

    ASSERT_EQ(m_console.lines.size(), static_cast<size_t>(c.consoleLines));
    for (const std::string& line : m_console.lines) {
        EXPECT_NE(line.find(c.consoleContains), std::string::npos) << line;
        // Where the message is printed twice, both lines must be the same text.
        EXPECT_EQ(line, m_console.lines.front());
    }
    // A lower bound, because a message that is printed twice may ask for the console more than
    // once.
    EXPECT_GE(m_console.shows, 1);

    std::vector<std::string> rows = ErrorRows();
    ASSERT_EQ(rows.size(), 1u);
    const std::string& row = rows.front();
    EXPECT_EQ(row.compare(0, c.rowStarts.size(), c.rowStarts), 0) << row;
    for (const std::string& part : c.rowContains)
        EXPECT_NE(row.find(part), std::string::npos) << part << "\n" << row;
    for (const std::string& part : c.rowLacks)
        EXPECT_EQ(row.find(part), std::string::npos) << part << "\n" << row;
    // Every line of the row ends in a break.
    for (size_t at = row.find('\n'); at != std::string::npos; at = row.find('\n', at + 1))
        EXPECT_EQ(row.compare(at - 6, 6, "<br />"), 0) << row;
    // The stack is left as it was.
    EXPECT_EQ(lua_gettop(L()), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptHostErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

// A debug global that is not a table offers no traceback function, so the report ends right after
// the "stack:" heading.
TEST_F(ScriptTest, ReplacedDebugTableGivesTheLongFormWithAnEmptyStack)
{
    ASSERT_TRUE(Host().DoString("SavedDebug = debug; debug = 5; function Fail() error('boom', 0) end"));
    Host().CallFunction("Fail");
    // Restored before the report is checked, because a failed assertion leaves the test at once
    // and would leave debug set to 5.
    ASSERT_TRUE(Host().DoString("debug = SavedDebug"));

    ASSERT_EQ(m_console.lines, std::vector<std::string>{"boom"});
    std::vector<std::string> rows = ErrorRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], "<strong>Lua error:</strong> boom<br />\n<strong>stack:</strong><br />\n");
}

TEST_F(ScriptTest, FailingTracebackNeitherStopsTheGameNorHidesTheError)
{
    // The replacement itself raises an error, so asking for a traceback fails while another error
    // is being handled. The original message must still be the one reported.
    ASSERT_TRUE(Host().DoString("SavedTraceback = debug.traceback;"
                                "debug.traceback = function() error('traceback broke') end;"
                                "function Fail() error('boom', 0) end"));
    // Both paths: the message handler of a luabind call and the report after DoString.
    Host().CallFunction("Fail");
    EXPECT_FALSE(Host().DoString("error('direct', 0)"));
    // The conversion failure adds the third row counted below, and happens while debug.traceback
    // is still broken.
    EXPECT_EQ(Host().ScriptCall<int>("SavedTraceback"), 0); // a string result: not an int
    ASSERT_TRUE(Host().DoString("debug.traceback = SavedTraceback"));

    std::vector<std::string> rows = ErrorRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "<strong>Lua error:</strong> boom<br />\n<strong>stack:</strong><br />\n");
    EXPECT_EQ(rows[1], "<strong>Lua error:</strong> direct<br />\n<strong>stack:</strong><br />\n");
    EXPECT_EQ(m_console.lines.front(), "boom");
    EXPECT_TRUE(Host().DoString("Recovered = true"));
}

TEST_F(ScriptTest, TracebackReturningOtherTextGivesTheLongForm)
{
    // The returned text has neither the message nor the usual heading, so the host writes both
    // itself and appends the text. Its newline becomes a break and its "stack:" is set in bold
    // like a heading; the final 2 is the level the host passed in.
    ASSERT_TRUE(Host().DoString("SavedTraceback = debug.traceback;"
                                "debug.traceback = function(m, level) return 'frames\\nstack: at ' .. level end;"
                                "function Fail() error('boom', 0) end"));
    Host().CallFunction("Fail");
    ASSERT_TRUE(Host().DoString("debug.traceback = SavedTraceback"));
    std::vector<std::string> rows = ErrorRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], "<strong>Lua error:</strong> boom<br />\n<strong>stack:</strong><br />\nframes<br />\n"
                       "<strong>stack:</strong> at 2");
}

TEST_F(ScriptTest, CallsPassArgumentsAndConvertResults)
{
    ASSERT_TRUE(Host().DoString("function Add(a, b) return a + b end "
                                "function Greet(name) return 'hello ' .. name end "
                                "Counter = { n = 0 } "
                                "function Counter:Bump(by) self.n = self.n + (by or 1) return self.n end"));
    EXPECT_EQ(Host().ScriptCall<int>("Add", 2, 3), 5);
    EXPECT_DOUBLE_EQ(Host().ScriptCall<double>("Add", 0.5, 0.25), 0.75);
    EXPECT_EQ(Host().ScriptCall<std::string>("Greet", std::string("you")), "hello you");

    luabind::object counter = luabind::globals(L())["Counter"];
    // Called without an argument, Bump adds 1, and the next call adds 10 to reach 11. This also
    // shows that the object is passed as self, since the count is kept in the table.
    Host().CallMethod(counter, "Bump");
    EXPECT_EQ(Host().ScriptCall<int>(counter, "Bump", 10), 11);
    luabind::object n = Host().ScriptCall<luabind::object>("Add", 1, 1);
    EXPECT_EQ(luabind::object_cast<int>(n), 2);
    EXPECT_TRUE(ErrorRows().empty());
    // The luabind objects above are still alive here, but they hold registry references and take
    // no stack slots.
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(ScriptTest, MethodOfNilOrEmptyObjectIsReported)
{
    // An object without any value and one holding the number 5 both lack methods; each must give a
    // report rather than an exception in the engine.
    Host().CallMethod(luabind::object(), "Anything");
    Host().CallMethod(luabind::object(L(), 5), "Anything");
    ASSERT_EQ(ErrorRows().size(), 2u);
    EXPECT_NE(m_console.lines[0].find("attempt to index"), std::string::npos);
}

TEST_F(ScriptTest, StrictGlobalTableDoesNotStopTheHost)
{
    // A common script idiom: reading or creating an unknown global raises an error.
    ASSERT_TRUE(Host().DoString("setmetatable(_G, { __index = function(_, k) error('undefined ' .. k, 2) end, "
                                "__newindex = function(_, k) error('no new global ' .. k, 2) end })"));
    // Looking up the name runs the __index function, whose error must be reported like any other
    // failed call.
    Host().CallFunction("Undefined");
    // The host has to write past __newindex here, or the strict table would refuse the new name.
    // The single error row below confirms that this step reported nothing.
    Host().SetGlobal("FromEngine", 7);
    // Removes the metatable again in the same script, so that code run later can create globals
    // freely.
    EXPECT_TRUE(Host().DoString("assert(rawget(_G, 'FromEngine') == 7) setmetatable(_G, nil)"));
    ASSERT_EQ(ErrorRows().size(), 1u);
    EXPECT_NE(m_console.lines.at(0).find("undefined Undefined"), std::string::npos);
}

TEST_F(ScriptTest, AllocatorRefusesSizesThatWouldOverflowItsOffset)
{
    void* userData = nullptr;
    lua_Alloc allocate = lua_getallocf(L(), &userData);
    // Adding even a small offset to such sizes wraps around: with an offset of 8, for example,
    // SIZE_MAX - 7 becomes 0, and a tiny block would pass for a huge one.
    for (size_t size : {SIZE_MAX, SIZE_MAX - 4, SIZE_MAX - 7})
        EXPECT_EQ(allocate(userData, nullptr, 0, size), nullptr) << size;
    // A block that cannot grow stays as it was.
    void* block = allocate(userData, nullptr, 0, 16);
    ASSERT_NE(block, nullptr);
    // The pattern makes it visible whether the refused growth below touched the block; its last
    // byte is the one checked.
    std::memset(block, 0x5A, 16);
    EXPECT_EQ(allocate(userData, block, 16, SIZE_MAX - 4), nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(block)[15], 0x5A);
    // A new size of zero frees the block and returns null, as Lua requires of an allocator, so
    // this must come after the last read.
    EXPECT_EQ(allocate(userData, block, 16, 0), nullptr);
}

} // namespace
