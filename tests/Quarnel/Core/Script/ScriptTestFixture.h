/*
 * Gives each test a fresh game log in a temporary folder and a console that records its lines, and
 * takes both away again afterwards. A test runs Lua through Host() and then reads the outcome from
 * ErrorRows() and m_console. The log, the console sink and the script host are shared instances;
 * the fixture does not reset the script state, so globals can carry over to later tests in the
 * same process.
 */
#pragma once
// A fixture for tests that reach the script host: the game log goes to a temporary
// "Log.html" whose Error rows can be read back, and console lines are recorded.

#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/ConsoleSink.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

class RecordingConsole : public IConsoleOutput
{
public:
    void ConsolePrint(const std::string& line) override { lines.push_back(line); }
    void ShowConsole() override { ++shows; }

    std::vector<std::string> lines;
    int shows = 0;
};

class ScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fixed values keep the session header independent of the machine. The source and the path
        // are set before the header is written.
        m_log.SetDescriptionSource([] {
            CGameLog::SDescription d;
            d.computerName = "HOST";
            d.os = "TestOS";
            d.language = "English";
            d.processor = "Vendor, Model, ~1000 Mhz";
            d.video = "Unknown";
            d.memory = "physical 1.0 mb";
            return d;
        });
        m_log.SetPath(m_logPath);
        m_log.WriteSessionHeader();
        ConsoleSink::Instance().ClearKept();
        ConsoleSink::Instance().Attach(&m_console);
    }

    void TearDown() override
    {
        // The sink holds a pointer to m_console, which dies with the fixture, so it is detached
        // first.
        ConsoleSink::Instance().Detach();
        m_log.SetDescriptionSource({});
        m_log.SetPath("");
    }

    // The texts of the Error rows written since SetUp, in order; a row the log collapsed
    // from repeats counts as each of them.
    std::vector<std::string> ErrorRows() const
    {
        // These must match the log's markup character for character; otherwise no row is found and
        // the result is empty.
        static const std::string kLabel = "<FONT color=\"red\">Error:</FONT>\n\t\t</STRONG></FONT>";
        static const std::string kRowEnd = "\t</FONT></TD>\n</TR>\n";
        std::string page = TempDir::Read(m_logPath);
        std::vector<std::string> rows;
        for (size_t at = page.find(kLabel); at != std::string::npos; at = page.find(kLabel, at)) {
            at += kLabel.size();
            size_t end = page.find(kRowEnd, at);
            std::string text = page.substr(at, end - at);
            // "boom (3 times)" gives note = 4; the number starts at note + 2, stoul stops at the
            // blank after 3, and "boom" is added three times. Searching from the end leaves
            // earlier parentheses in the message alone.
            size_t note = text.rfind(" (");
            const std::string times = " times)";
            bool repeated = note != std::string::npos && text.size() > note + 2 + times.size() &&
                            text.compare(text.size() - times.size(), times.size(), times) == 0 &&
                            std::isdigit(static_cast<unsigned char>(text[note + 2]));
            if (repeated)
                rows.insert(rows.end(), std::stoul(text.substr(note + 2)), text.substr(0, note));
            else
                rows.push_back(text);
        }
        return rows;
    }

    ScriptHost& Host() { return ScriptHost::Instance(); }
    lua_State* L() { return ScriptHost::Instance().GetLuaState(); }

    // Must stay above m_logPath, whose initialiser uses it: members are initialised in the order
    // of declaration.
    TempDir m_dir;
    std::string m_logPath = m_dir / "Log.html";
    CGameLog& m_log = CGameLog::Instance();
    RecordingConsole m_console;
};
