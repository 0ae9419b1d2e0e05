// Script files are read through the path resolver and keep the names scripts gave them;
// the 5.1 environment functions work over _ENV.
#include "Quarnel/Core/Script/ScriptLoader.h"

#include "ScriptTestFixture.h"

namespace {

class ScriptFilesTest : public ScriptTest
{
};

// Setup.lua adds one to SetupRan on every run, and this test runs it through DoFile, through
// dofile and through the chunk that loadfile returns, so the final count of 3 shows that no route
// failed quietly.
TEST_F(ScriptFilesTest, WindowsPathsInAnyCaseReachTheFile)
{
    // Lua's file loader skips a first line that starts with '#'. If it were compiled, the text
    // after it would be a syntax error.
    m_dir.Write("Data/Scripts/Setup.lua", "#!first line skipped\nSetupRan = (SetupRan or 0) + 1\n");
    m_dir.Write("Data/Scripts/Helper.lua", "return { value = 7 }\n");
    Host().SetGlobal("Root", m_dir.Path());

    EXPECT_TRUE(Host().DoFile(m_dir.Path() + "\\DATA\\scripts\\setup.LUA"));
    // C++ and Lua each halve the backslashes, so four in this source are one separator in the
    // path. The joined literals hold no line breaks, which Lua accepts between statements.
    ASSERT_TRUE(Host().DoString("dofile(Root .. '\\\\data\\\\Scripts\\\\SETUP.lua')"
                                "local chunk = assert(loadfile(Root .. '/data/scripts/setup.lua'))"
                                "chunk()"
                                "package.path = Root .. '\\\\data\\\\scripts\\\\?.lua'"
                                "HelperValue = require('helper').value"));
    EXPECT_EQ(Host().ScriptCall<int>("tonumber", luabind::globals(L())["SetupRan"]), 3);
    EXPECT_EQ(Host().ScriptCall<int>("tonumber", luabind::globals(L())["HelperValue"]), 7);
    EXPECT_TRUE(ErrorRows().empty());
}

TEST_F(ScriptFilesTest, ChunkIsNamedAsTheScriptNamedIt)
{
    m_dir.Write("Demo.lua", "\n\nfunction Boom() error('boom') end\n");
    std::string asWritten = m_dir.Path() + "\\demo.lua";
    ASSERT_TRUE(Host().DoFile(asWritten));
    Host().CallFunction("Boom");
    // The console gets just the message, while the Error row must also hold the traceback, which
    // is where "in function" comes from.
    ASSERT_EQ(m_console.lines.size(), 1u);
    EXPECT_EQ(m_console.lines[0], asWritten + ":3: boom");
    std::vector<std::string> rows = ErrorRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].find(asWritten + ":3: in function"), std::string::npos) << rows[0];
}

// The two calls fail in different ways: loadfile returns nil and a message, while require raises
// and needs pcall. Both failures are handled by the script, so no Error row may appear. The last
// argument of find turns pattern matching off.
TEST_F(ScriptFilesTest, LoadfileAndRequireReportMissingFiles)
{
    Host().SetGlobal("Root", m_dir.Path());
    ASSERT_TRUE(Host().DoString("local f, message = loadfile(Root .. '/none.lua')"
                                "assert(f == nil and message:find('cannot open', 1, true))"
                                "package.path = Root .. '/?.lua'"
                                "local ok, err = pcall(require, 'absent')"
                                "assert(not ok and err:find('no file', 1, true))"));
    EXPECT_TRUE(ErrorRows().empty());
}

// Closures of one chunk share a single _ENV upvalue. Setting an environment must therefore give
// the function an upvalue of its own, or alsoReads would return "own" as well. A C function such
// as print has no _ENV and reports _G. For a value that is no function, getfenv gives nil but
// setfenv raises.
TEST_F(ScriptFilesTest, EnvironmentFunctionsOverEnv)
{
    ASSERT_TRUE(Host().DoString(R"lua(
        local function reads() return y end
        local function alsoReads() return y end
        y = "global"
        assert(debug.getfenv(reads) == _G)
        local env = { y = "own" }
        assert(debug.setfenv(reads, env) == reads)
        assert(reads() == "own" and debug.getfenv(reads) == env)
        -- Other closures of the chunk keep the global table.
        assert(alsoReads() == "global")
        assert(debug.getfenv(print) == _G)
        assert(debug.getfenv(5) == nil)
        assert(not pcall(debug.setfenv, reads, 5))
        assert(not pcall(debug.setfenv, 5, {}))
        EnvOk = true
    )lua"));
    EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(L())["EnvOk"]));
    EXPECT_TRUE(ErrorRows().empty());
}

// A precompiled chunk (valid or corrupted) is refused on every path; the failures that go
// back to the script still leave an Error row.
struct SBinaryCase
{
    const char* what;
    const char* script; // Bin holds a binary chunk and BinPath a file with it
};

// Each script first asserts how its loader fails, by raising or by returning nil and a message. It
// then raises that message again, so DoString fails and the text can be checked. Level 0 keeps Lua
// from putting a position in front of it.
const SBinaryCase kBinaryCases[] = {
    {"dofile", "local ok, e = pcall(dofile, BinPath) assert(not ok) error(e, 0)"},
    {"loadfile", "local f, e = loadfile(BinPath) assert(f == nil) error(e, 0)"},
    {"loadfile asking for binary", "local f, e = loadfile(BinPath, 'b') assert(f == nil) error(e, 0)"},
    {"loadstring", "local f, e = loadstring(Bin) assert(f == nil) error(e, 0)"},
    {"load of a string", "local f, e = load(Bin, 'bin', 'bt') assert(f == nil) error(e, 0)"},
    {"load of pieces", "local done = false "
                       "local f, e = load(function() if done then return nil end done = true return Bin end) "
                       "assert(f == nil) error(e, 0)"},
    {"require", "package.path = Root .. '/?.luac' local ok, e = pcall(require, 'compiled') assert(not ok) error(e, 0)"},
};

// Derives from ScriptFilesTest for the host and the temporary folder, and adds the parameter
// interface so that one test body serves every row of kBinaryCases.
class BinaryChunkTest : public ScriptFilesTest, public ::testing::WithParamInterface<SBinaryCase>
{
protected:
    // Sets the globals the case scripts rely on, so it has to run before them. The file name is
    // fixed by the require case, which looks for 'compiled' through the pattern '?.luac'.
    void WriteChunks(const std::string& chunk)
    {
        Host().SetGlobal("Root", m_dir.Path());
        Host().SetGlobal("Bin", chunk);
        Host().SetGlobal("BinPath", m_dir.Write("compiled.luac", chunk));
    }
    // The dumped function is never called here. It would set Ran, so a Ran that is still nil later
    // proves that no loader ran the chunk.
    std::string Dumped()
    {
        EXPECT_TRUE(Host().DoString("Dumped = string.dump(function() Ran = true end)"));
        return luabind::object_cast<std::string>(luabind::globals(L())["Dumped"]);
    }
};

TEST_P(BinaryChunkTest, IsRefusedAndReported)
{
    std::string valid = Dumped();
    // The first 12 bytes keep the binary signature, so the chunk is still recognised as binary,
    // but what follows is 64 bytes of garbage that an undumper could not read.
    std::string corrupted = valid.substr(0, 12) + std::string(64, '\xFF');
    for (const std::string& chunk : {valid, corrupted}) {
        WriteChunks(chunk);
        // Rows pile up over both chunks, so the checks look just at those added since this count.
        // One script may leave several, for instance one for the refused load and one for the
        // error raised again, hence "greater than" below.
        size_t rowsBefore = ErrorRows().size();
        EXPECT_FALSE(Host().DoString(GetParam().script)) << GetParam().what;
        std::vector<std::string> rows = ErrorRows();
        ASSERT_GT(rows.size(), rowsBefore) << GetParam().what;
        for (size_t i = rowsBefore; i < rows.size(); ++i)
            EXPECT_NE(rows[i].find("binary chunk refused: scripts are loaded as text only"), std::string::npos)
                << GetParam().what << ": " << rows[i];
        EXPECT_EQ(luabind::type(luabind::globals(L())["Ran"]), LUA_TNIL) << GetParam().what;
    }
}

// The cases are named by index because the texts in 'what' contain spaces, which test names may
// not have.
INSTANTIATE_TEST_SUITE_P(Paths, BinaryChunkTest, ::testing::ValuesIn(kBinaryCases),
                         [](const ::testing::TestParamInfo<SBinaryCase>& info) { return std::to_string(info.index); });

// A plain TEST_F on the parameterised fixture borrows its helpers but has no parameter, so
// GetParam must not be called here.
TEST_F(BinaryChunkTest, HostRunsOfABinaryChunkFailWithOneRowNamingTheFile)
{
    WriteChunks(Dumped());
    EXPECT_FALSE(Host().DoFile(m_dir / "compiled.luac"));
    // A string has no file to name, so the second row is checked for the refusal text alone.
    EXPECT_FALSE(Host().DoString(luabind::object_cast<std::string>(luabind::globals(L())["Bin"])));
    std::vector<std::string> rows = ErrorRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0].find(m_dir / "compiled.luac" + ": binary chunk refused"), std::string::npos) << rows[0];
    EXPECT_NE(rows[1].find("binary chunk refused"), std::string::npos) << rows[1];
    // Text still loads, whatever mode a script asks for.
    EXPECT_TRUE(Host().DoString("assert(load('return 1', 'text', 'b')() == 1)"));
}

} // namespace
