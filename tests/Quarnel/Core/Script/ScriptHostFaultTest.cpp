// Script faults the host must outlive: finalisers that raise errors, errors at every call,
// and calls that never return.
#include "ScriptTestFixture.h"

#include <luabind/luabind.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

using namespace std::chrono_literals;

// The bytes the process's heap holds in use.
size_t HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

size_t LuaBytes(lua_State* L)
{
    return static_cast<size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 + static_cast<size_t>(lua_gc(L, LUA_GCCOUNTB, 0));
}

size_t RowsContaining(const std::vector<std::string>& rows, const std::string& text)
{
    size_t found = 0;
    for (const std::string& row : rows)
        found += row.find(text) != std::string::npos;
    return found;
}

class ScriptFaultTest : public ScriptTest
{
protected:
    void TearDown() override
    {
        Host().DoString("collectgarbage('setpause', 200) collectgarbage('setstepmul', 200) collectgarbage()");
        Host().SetCallTimeLimit(10s);
        ScriptTest::TearDown();
    }
};

// A scripted screen's frame builds a 4 KB string beside twenty tables whose finalisers
// raise: the collector runs them at whatever allocation it steps at, the host's included.
TEST_F(ScriptFaultTest, RaisingFinalisersAcrossFramesEachBecomeOneRow)
{
    ASSERT_TRUE(Host().DoString(
        "for i = 1, 20 do\n"
        "    setmetatable({}, { __gc = function() error('finaliser ' .. i .. ';', 0) end })\n"
        "end\n"
        "Frames = 0\n"
        "function Frame(label) Frames = Frames + 1 Kept = string.rep('x', 4096) .. tostring(label) end\n"
        "function Label(n) return 'frame ' .. n end"));
    for (int frame = 0; frame < 2000; ++frame) {
        Host().SetGlobal("FrameNumber", frame);
        Host().CallFunction("Frame");
        Host().ScriptCall<void>("Frame", Host().ScriptCall<std::string>("Label", frame));
        Host().GetGlobal("Kept");
    }
    // A full collection stops at the first finaliser that raises: one each, for any left.
    for (int i = 0; i <= 20; ++i)
        Host().DoString("collectgarbage()");

    std::vector<std::string> rows = ErrorRows();
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(RowsContaining(rows, "error in __gc metamethod (finaliser " + std::to_string(i) + ";)"), 1u) << i;
    // Frame's own failure (the finaliser's error may end it halfway) is the only other row.
    EXPECT_EQ(RowsContaining(rows, "__gc metamethod"), rows.size());
    EXPECT_TRUE(Host().DoString("assert(Frames > 3000)"));
    EXPECT_EQ(lua_gettop(L()), 0);
}

struct SHostOperation
{
    const char* name;
    std::function<void(ScriptHost&)> run;
};

// A pending finaliser raises in the collector step that follows one of the host's own
// operations; it is reported there, once, and the host goes on.
TEST_F(ScriptFaultTest, FinaliserRaisingInsideEachHostOperationIsReportedOnce)
{
    ASSERT_TRUE(Host().DoString("Holder = {} function Holder:Take(s) self.s = s end "
                                "function Echo(s) return s end"));
    const SHostOperation operations[] = {
        {"SetGlobal", [](ScriptHost& h) { h.SetGlobal("Text", std::string(64, 't')); }},
        {"GetGlobal", [](ScriptHost& h) { h.GetGlobal("Text"); }},
        {"ScriptCall", [](ScriptHost& h) { h.ScriptCall<std::string>("Echo", std::string(64, 'e')); }},
        {"CallMethod", [](ScriptHost& h) { h.ScriptCall<void>(h.GetGlobal("Holder"), "Take", std::string(64, 'm')); }},
        {"DoString", [](ScriptHost& h) { h.DoString("Made = {} .. ''"); }},
        {"ReportedError", [](ScriptHost& h) { h.DoString("error('plain', 0)"); }},
    };
    for (const SHostOperation& operation : operations) {
        SCOPED_TRACE(operation.name);
        const std::string label = std::string("late ") + operation.name;
        ASSERT_TRUE(Host().DoString("setmetatable({}, { __gc = function() error('" + label +
                                    "', 0) end }) collectgarbage('setpause', 1) collectgarbage('setstepmul', 1000)"));
        for (int i = 0; i < 50; ++i)
            operation.run(Host());
        Host().DoString("collectgarbage('setpause', 200) collectgarbage('setstepmul', 200) collectgarbage()");
        EXPECT_EQ(RowsContaining(ErrorRows(), "error in __gc metamethod (" + label + ")"), 1u);
        EXPECT_EQ(lua_gettop(L()), 0);
    }
    EXPECT_EQ(Host().ScriptCall<std::string>("Echo", std::string("alive")), "alive");
}

// A bound function's result is pushed while its C++ value still lives on the function's
// frame. Were the collector to step at that allocation, a raising finaliser would leave
// past the frame and leak the value (LeakSanitizer reports it at exit): the host steps it
// only between instructions and after its calls, where the error is the script's.
TEST_F(ScriptFaultTest, FinalisersNeverRaiseFromInsideABoundFunction)
{
    luabind::module(L())[luabind::def(
        "LongText", +[](int n) { return std::string(size_t(n % 200 + 64), 'x'); })];
    ASSERT_TRUE(
        Host().DoString("for i = 1, 200 do setmetatable({}, { __gc = function() error('raised ' .. i, 0) end }) end\n"
                        "Calls = 0\n"
                        "function Churn() for i = 1, 2000 do local s = LongText(i) Calls = Calls + 1 end end"));
    for (int frame = 0; frame < 40; ++frame)
        Host().CallFunction("Churn");
    for (int i = 0; i <= 200; ++i)
        Host().DoString("collectgarbage()");
    EXPECT_EQ(RowsContaining(ErrorRows(), "error in __gc metamethod (raised "), 200u);
    EXPECT_TRUE(Host().DoString("assert(collectgarbage('isrunning')) collectgarbage('stop')"
                                " assert(not collectgarbage('isrunning')) collectgarbage('restart')"));
}

struct SErrorLoop
{
    const char* name;
    const char* function;
    int calls;
};

// Errors at every call leave nothing behind: neither Lua's memory nor the process's heap
// grows with their number. A stack overflow's frames are tens of megabytes.
TEST_F(ScriptFaultTest, MemoryStaysBoundedUnderRepeatedScriptErrors)
{
    ASSERT_TRUE(Host().DoString("function Fail(n) error('failure ' .. string.rep('x', 200)) end "
                                "function FailTable() error({ string.rep('y', 200) }) end "
                                "function FailMissing() return NoSuchFunction() end "
                                "function Overflow() local function f(n) return f(n + 1) + 1 end return f(1) end"));
    const SErrorLoop loops[] = {
        {"runtime error", "Fail", 2000},
        {"table error value", "FailTable", 2000},
        {"missing function", "FailMissing", 2000},
        {"stack overflow", "Overflow", 5},
    };
    // Console lines are kept by the sink to a fixed number; the recording console keeps all.
    ConsoleSink::Instance().Detach();
    constexpr size_t kBound = 4u << 20;
    for (const SErrorLoop& loop : loops) {
        SCOPED_TRACE(loop.name);
        for (int i = 0; i < 20 && i < loop.calls; ++i)
            Host().CallFunction(loop.function);
        Host().DoString("collectgarbage()");
        const size_t luaBefore = LuaBytes(L());
        const size_t heapBefore = HeapInUse();
        size_t luaMost = luaBefore;
        size_t heapMost = heapBefore;
        for (int i = 0; i < loop.calls; ++i) {
            Host().CallFunction(loop.function);
            luaMost = std::max(luaMost, LuaBytes(L()));
            heapMost = std::max(heapMost, HeapInUse());
        }
        EXPECT_LT(luaMost - luaBefore, kBound);
        EXPECT_LT(heapMost - heapBefore, kBound);
    }
    ConsoleSink::Instance().Attach(&m_console);
    EXPECT_TRUE(RowsContaining(ErrorRows(), "stack overflow") >= 1);
}

struct SEndlessCall
{
    const char* name;
    std::function<bool(ScriptHost&, const TempDir&)> call; // true when the call succeeded
    std::string where;
};

// A call that does not return within the limit is stopped with an Error row naming where
// it was; the caller goes on, and the next call has the whole limit again.
TEST_F(ScriptFaultTest, EndlessCallsAreStoppedAtTheTimeLimit)
{
    EXPECT_EQ(Host().GetCallTimeLimit(), 10s);
    ASSERT_TRUE(Host().DoString("function Spin()\n"
                                "    while true do end\n"
                                "end\n"
                                "function Stubborn()\n"
                                "    while true do pcall(Spin) end\n"
                                "end\n"
                                "function Spins() return coroutine.wrap(Spin)() end\n"
                                "function Busy(n) local s = 0 for i = 1, n do s = s + i end return s end\n"));
    Host().SetCallTimeLimit(200ms);
    const SEndlessCall calls[] = {
        {"chunk", [](ScriptHost& h, const TempDir&) { return h.DoString("local n = 0\nwhile true do n = n + 1 end"); },
         "[string \"local n = 0...\"]:2: "},
        {"file",
         [](ScriptHost& h, const TempDir& dir) {
             dir.Write("Levels/Endless.lua", "-- a level that never ends\nlocal t = {}\nrepeat t.x = 1 until false\n");
             return h.DoFile(dir.Path() + "\\levels\\ENDLESS.lua");
         },
         "\\levels\\ENDLESS.lua:3: "},
        {"function by name",
         [](ScriptHost& h, const TempDir&) {
             h.CallFunction("Spin");
             return false;
         },
         ":2: "},
        {"pcall in a loop", [](ScriptHost& h, const TempDir&) { return h.ScriptCall<int>("Stubborn") != 0; }, ":5: "},
        {"coroutine", [](ScriptHost& h, const TempDir&) { return h.ScriptCall<int>("Spins") != 0; }, ":2: "},
    };
    for (const SEndlessCall& c : calls) {
        SCOPED_TRACE(c.name);
        const size_t before = ErrorRows().size();
        EXPECT_FALSE(c.call(Host(), m_dir));
        std::vector<std::string> rows = ErrorRows();
        ASSERT_GT(rows.size(), before);
        const std::string& row = rows[before];
        EXPECT_NE(row.find(c.where + "the script ran for more than 200 ms without returning and was stopped"),
                  std::string::npos)
            << row;
        // A short call right after runs to its end.
        EXPECT_EQ(Host().ScriptCall<int>("Busy", 1000), 500500);
    }
    // Work well within the limit is never stopped.
    const size_t before = ErrorRows().size();
    EXPECT_EQ(Host().ScriptCall<double>("Busy", 100000), 5000050000.0);
    EXPECT_EQ(ErrorRows().size(), before);
}

} // namespace
