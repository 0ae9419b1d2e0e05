// The Lua 5.1 base names the game's scripts use, each run as a 5.1 script would.
#include "ScriptTestFixture.h"

namespace {

// One row of the table below. It holds only pointers to string literals, which live for the whole
// run, so the copies GoogleTest keeps of its parameters never dangle.
struct SNameCase
{
    // Shown only in failure messages; the test's own name comes from the row's position, so this
    // text may hold spaces, commas and dots.
    const char* name;
    // Runs as one chunk: a failed assert raises an error and ends it, so the asserts after the
    // first failure are not reached.
    const char* script; // asserts what 5.1 gives
};

// The rows check where 5.1 differs from its near neighbours. math.mod(-7, 3) gives -1, the
// dividend's sign, where the % operator gives 2; table.getn of a one-element table stays 1
// although its __len answers 9; table.foreach stops at the first non-nil result of its callback.
// In the row on a finaliser added afterwards, both proxies share one metatable, so the __gc set
// after the first was made must run twice. A row put in the middle renumbers the tests behind it.
const SNameCase kNameCases[] = {
    {"getfenv of a function and of levels", R"lua(
        local function reads() return y end
        assert(getfenv(reads) == _G)
        assert(getfenv() == _G and getfenv(1) == _G and getfenv(0) == _G)
        assert(getfenv(print) == _G)
        local function level2() return getfenv(2) end
        local env = setmetatable({}, {__index = _G})
        -- Only a function that reads a global has an environment of its own.
        local caller = setfenv(function() local found = level2() return found, print end, env)
        assert(caller() == env)
        -- A tail call of getfenv still sees its caller.
        assert(setfenv(function() return getfenv(1) end, env)() == env)
        assert(not pcall(getfenv, 50))
        assert(not pcall(getfenv, -1))
    )lua"},
    {"setfenv of a function gives it its own globals", R"lua(
        y = "global"
        local function reads() return y end
        local function alsoReads() return y end
        assert(setfenv(reads, {y = "own"}) == reads)
        assert(reads() == "own" and alsoReads() == "global")
        local ok, message = pcall(setfenv, reads, 1)
        assert(not ok and message:find("table expected", 1, true))
        ok, message = pcall(setfenv, print, {})
        assert(not ok and message:find("cannot change environment", 1, true))
        assert(not pcall(setfenv, 0, {}))
    )lua"},
    {"setfenv of level 1 changes the running function", R"lua(
        z = "global"
        local function sandboxed()
            setfenv(1, {z = "own", tostring = tostring})
            local function inner() return z end
            return z, inner()
        end
        local a, b = sandboxed()
        assert(a == "own" and b == "own" and z == "global")
    )lua"},
    {"table.getn and table.setn", R"lua(
        assert(table.getn({1, 2, 3}) == 3 and table.getn({}) == 0)
        assert(table.getn(setmetatable({1}, {__len = function() return 9 end})) == 1)
        assert(not pcall(table.getn, nil))
        local ok, message = pcall(table.setn, {}, 2)
        assert(not ok and message:find("'setn' is obsolete", 1, true))
    )lua"},
    {"table.foreach and table.foreachi", R"lua(
        local seen = {}
        assert(table.foreach({a = 1, b = 2}, function(k, v) seen[k] = v end) == nil)
        assert(seen.a == 1 and seen.b == 2)
        assert(table.foreach({a = 1}, function(k, v) return k .. v end) == "a1")
        local order = {}
        table.foreachi({"x", "y", "z", key = "skipped"}, function(i, v) order[#order + 1] = i .. v end)
        assert(table.concat(order, ",") == "1x,2y,3z")
        assert(table.foreachi({5, 6, 7}, function(i, v) if v == 6 then return i end end) == 2)
        assert(not pcall(table.foreach, {}, nil))
        assert(not pcall(table.foreachi, nil, print))
    )lua"},
    {"table.maxn", R"lua(
        assert(table.maxn({1, 2, [10] = 3, [2.5] = 4, x = 5}) == 10)
        assert(table.maxn({}) == 0)
    )lua"},
    {"math.mod, math.pow and math.ldexp", R"lua(
        assert(math.mod(7, 3) == 1 and math.mod(-7, 3) == -1 and math.mod(5.5, 2) == 1.5)
        assert(math.pow(2, 10) == 1024)
        assert(math.ldexp(0.5, 3) == 4)
    )lua"},
    {"string.gfind", R"lua(
        local words = {}
        for w in string.gfind("one two three", "%a+") do words[#words + 1] = w end
        assert(table.concat(words, "|") == "one|two|three")
    )lua"},
    {"gcinfo", R"lua(
        local kb = gcinfo()
        assert(type(kb) == "number" and kb > 0 and kb == math.floor(kb))
    )lua"},
    {"newproxy", R"lua(
        local plain = newproxy()
        assert(type(plain) == "userdata" and getmetatable(plain) == nil)
        assert(getmetatable(newproxy(false)) == nil)
        local proxy = newproxy(true)
        local mt = getmetatable(proxy)
        assert(type(mt) == "table")
        mt.__index = function() return 42 end
        local sibling = newproxy(proxy)
        assert(getmetatable(sibling) == mt and sibling.anything == 42)
        local ok, message = pcall(newproxy, {})
        assert(not ok and message:find("boolean or proxy expected", 1, true))
        assert(not pcall(newproxy, io.stdout))
    )lua"},
    {"finaliser added to a proxy's metatable afterwards", R"lua(
        local ran = {}
        local first = newproxy(true)
        getmetatable(first).__gc = function() ran[#ran + 1] = "first" end
        local second = newproxy(first)
        first, second = nil, nil
        collectgarbage()
        collectgarbage()
        assert(#ran == 2, "finalisers run: " .. #ran)
        -- A proxy whose metatable keeps the placeholder is collected quietly.
        newproxy(true)
        collectgarbage()
    )lua"},
    {"unpack and loadstring", R"lua(
        local a, b, c = unpack({1, 2, 3})
        assert(a == 1 and b == 2 and c == 3)
        assert(select("#", unpack({1, nil, 3}, 1, 3)) == 3)
        local f = assert(loadstring("return 1 + ..."))
        assert(f(2) == 3)
        local g, message = loadstring("return +", "=broken")
        assert(g == nil and message:find("broken", 1, true))
    )lua"},
    {"module with package.seeall", R"lua(
        local chunk = assert(loadstring([[
            module("fiveone", package.seeall)
            function twice(x) return 2 * x end
            local_name = type(print)
        ]]))
        chunk()
        local m = package.loaded["fiveone"]
        assert(m.twice(4) == 8 and m.local_name == "function")
        assert(twice == nil)
    )lua"},
};

// WithParamInterface adds the parameter beside a base that is already a test class, where
// TestWithParam would bring in a second ::testing::Test.
class Lua51NamesTest : public ScriptTest, public ::testing::WithParamInterface<SNameCase>
{
};

TEST_P(Lua51NamesTest, BehavesAsIn51)
{
    EXPECT_TRUE(Host().DoString(GetParam().script)) << GetParam().name;
    // A script may run to its end and still leave an Error row, so the rows are checked apart from
    // the result. The conditional keeps ErrorRows()[0] from being read on an empty list.
    EXPECT_TRUE(ErrorRows().empty()) << GetParam().name << ": " << (ErrorRows().empty() ? "" : ErrorRows()[0]);
}

// GoogleTest allows only letters, digits and underscores in a parameter name and demands that
// names differ, which the row's index satisfies and its text does not: the newproxy row runs as
// Names/Lua51NamesTest.BehavesAsIn51/9.
INSTANTIATE_TEST_SUITE_P(Names, Lua51NamesTest, ::testing::ValuesIn(kNameCases),
                         [](const ::testing::TestParamInfo<SNameCase>& info) { return std::to_string(info.index); });

// setfenv and getfenv must work while the global debug is nil, so they may not look that table up
// by name when called. f reads the global q, so its result of 5 can only come from the environment
// {q = 5}.
TEST_F(ScriptTest, Lua51NamesSurviveAScriptReplacingTheDebugTable)
{
    // Were an assert to raise, the line that puts debug back would be skipped; ASSERT_TRUE then
    // ends the test.
    ASSERT_TRUE(Host().DoString("local saved = debug; debug = nil\n"
                                "local function f() return q end\n"
                                "setfenv(f, {q = 5}); assert(f() == 5 and getfenv(f).q == 5)\n"
                                "debug = saved\n"));
    EXPECT_TRUE(ErrorRows().empty());
}

} // namespace
