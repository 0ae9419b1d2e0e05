// Script files are read through the path resolver and keep the names scripts gave them;
// the 5.1 environment functions work over _ENV.
#include "Quarnel/Core/Script/ScriptLoader.h"

#include "ScriptTestFixture.h"

namespace {

class ScriptFilesTest : public ScriptTest
{
};

TEST_F(ScriptFilesTest, WindowsPathsInAnyCaseReachTheFile)
{
    m_dir.Write("Data/Scripts/Setup.lua", "#!first line skipped\nSetupRan = (SetupRan or 0) + 1\n");
    m_dir.Write("Data/Scripts/Helper.lua", "return { value = 7 }\n");
    Host().SetGlobal("Root", m_dir.Path());

    EXPECT_TRUE(Host().DoFile(m_dir.Path() + "\\DATA\\scripts\\setup.LUA"));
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
    ASSERT_EQ(m_console.lines.size(), 1u);
    EXPECT_EQ(m_console.lines[0], asWritten + ":3: boom");
    std::vector<std::string> rows = ErrorRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].find(asWritten + ":3: in function"), std::string::npos) << rows[0];
}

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

} // namespace
