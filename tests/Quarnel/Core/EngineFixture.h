/*
 * Sets up and takes down the surroundings that engine tests share. SetUp enters the temporary
 * folder and installs the fake kit before a test makes its engine through MakeEngineWith; the kit
 * factory, the current kit and the game log are process-wide, so TearDown has to put them back for
 * the next test. The log readers open the files afresh on each call, so a test can compare their
 * contents before and after a step.
 */
#pragma once
// An engine on the fake kit, run in a temporary current folder with its save folder beside
// it, with its two logs read back: the kit log's lines and the rows of "Log.html" as
// "Level: text", in file order.

#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/GameLog.h"

#include "FakeKit.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

inline std::vector<std::string> FileLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Depends on the exact markup of a log row: the level lies between the font tag and its colon, the
// text between the closing tags and the end of the row.
inline std::vector<std::string> LogRows(const std::string& path)
{
    const std::string head = "\t\t<STRONG><FONT color=\"";
    const std::string end = "\t</FONT></TD>\n</TR>\n";
    std::string text = TempDir::Read(path);
    std::vector<std::string> rows;
    // The search resumes at the end of the row just read, so rows come out in file order and none
    // is taken twice.
    for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at)) {
        size_t label = text.find("\">", at) + 2;
        size_t colon = text.find(":</FONT>\n\t\t</STRONG></FONT>", label);
        size_t body = colon + std::string(":</FONT>\n\t\t</STRONG></FONT>").size();
        size_t stop = text.find(end, body);
        rows.push_back(text.substr(label, colon - label) + ": " + text.substr(body, stop - body));
        at = stop;
    }
    return rows;
}

class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        m_oldCwd = cwd;
        ASSERT_EQ(chdir(m_work.Path().c_str()), 0);
        FakeKit::s_current = &m_kit;
        PelfroFramework::CEngine::SetKitFactory(&FakeKit::Create);
        // A fixed description keeps the logs independent of the machine the tests run on.
        CGameLog::Instance().SetDescriptionSource([] {
            CGameLog::SDescription d;
            d.computerName = "HOST";
            return d;
        });
        m_saveFolder = m_save.Path() + "/";
    }
    void TearDown() override
    {
        // The engine goes first because its destruction still writes log lines and releases the
        // kit; clearing the log path or the kit earlier would lose that.
        m_engine.reset();
        PelfroFramework::CEngine::SetKitFactory(nullptr);
        FakeKit::s_current = nullptr;
        CGameLog::Instance().SetDescriptionSource({});
        CGameLog::Instance().SetPath("");
        // Leaves the temporary folder before the TempDir members are destroyed.
        ASSERT_EQ(chdir(m_oldCwd.c_str()), 0);
    }
    // The test's engine (an engine class or one derived from it) with these managers.
    template <typename T> T& MakeEngineWith(std::unique_ptr<PelfroFramework::CEngineManagers> managers)
    {
        T* engine = new T();
        // The fixture owns the engine from here on; the returned reference ends with m_engine.
        m_engine.reset(engine);
        engine->InstallManagers(std::move(managers));
        engine->SetSaveFolder(m_saveFolder);
        return *engine;
    }
    std::vector<std::string> KitLog() const { return FileLines(m_saveFolder + "app.log"); }
    std::vector<std::string> Rows() const { return LogRows(m_saveFolder + "Log.html"); }

    std::string m_oldCwd;
    TempDir m_work;
    TempDir m_save;
    std::string m_saveFolder;
    FakeKit m_kit;
    std::unique_ptr<PelfroFramework::CEngine> m_engine;
};
