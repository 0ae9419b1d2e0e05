/*
 * Runs the host check against the log page: the demo script must leave its Lua row and no error
 * row, while a path without a file must give false and exactly one error row.
 */
#include "Quarnel/Core/Script/HostCheck.h"

#include "ScriptTestFixture.h"

namespace {

class HostCheckTest : public ScriptTest
{
};

TEST_F(HostCheckTest, DemoScriptWritesALuaRow)
{
    // The demo's own script, named as the game names it.
    std::string path = std::string(QUARNEL_SOURCE_DIR) + "/" + kHostCheckScript;
    ASSERT_TRUE(RunHostCheckScript(path));
    std::string page = TempDir::Read(m_logPath);
    EXPECT_NE(page.find("Lua: script host running, Lua 5.2, with getfenv/setfenv"), std::string::npos);
    EXPECT_TRUE(ErrorRows().empty());
}

TEST_F(HostCheckTest, MissingScriptIsReportedAndGivesFalse)
{
    EXPECT_FALSE(RunHostCheckScript(m_dir / "none.lua"));
    EXPECT_EQ(ErrorRows().size(), 1u);
}

} // namespace
