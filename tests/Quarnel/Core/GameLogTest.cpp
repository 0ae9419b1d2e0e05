/*
 * Writes to the game log and reads its HTML page back, to check the head, the footer, the block
 * that opens each run and the rows in between. The fixture points the process-wide log at a page
 * in a temporary folder and feeds it fixed machine texts, and takes both away again at the end.
 * WriteSessionHeader() starts a run and trims the page to recent ones; Info(), Debug(), Warning()
 * and Error() then add rows. Tests count fragments or compare whole stretches of the page.
 */
#include "Quarnel/Core/GameLog.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Support/CurrentFolder.h"
#include "Support/KilledWrite.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

const std::string kRowStart = "<TR>\n\t<TD width=\"12\" height=\"8\" valign=\"TOP\">";

// Counts matches that do not overlap: "aa" is found twice in "aaaa". The needle must not be empty,
// as the search would then stay at one position and never end.
size_t Count(const std::string& text, const std::string& needle)
{
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        count++;
    return count;
}

// Whether the text at the position follows the pattern, where '*' stands for any digit.
bool Matches(const std::string& text, size_t at, const std::string& pattern)
{
    // npos is tested before the addition, because npos plus the pattern's length would wrap round
    // to a small number and pass as a valid position.
    if (at == std::string::npos || at + pattern.size() > text.size())
        return false;
    for (size_t i = 0; i < pattern.size(); i++) {
        char c = text[at + i];
        if (pattern[i] == '*' ? !std::isdigit(static_cast<unsigned char>(c)) : c != pattern[i])
            return false;
    }
    return true;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The sizes are compared first, since the subtraction would wrap round for a text shorter than
    // the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The log singleton pointed at a temporary folder, with fixed machine texts whose
// computer name the test chooses for each run.
class GameLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The function reads m_computer when the log asks for the description, so a test can
        // rename the computer between two headers without installing it again.
        m_log.SetDescriptionSource([this] {
            CGameLog::SDescription d;
            d.computerName = m_computer;
            d.os = "TestOS";
            d.language = "English";
            d.processor = "Vendor, Model, ~1000 Mhz";
            d.video = "Unknown";
            d.memory = "physical 1.0 mb";
            return d;
        });
        m_log.SetSaveFolderSource({});
        m_log.SetPath(m_path);
    }
    // The log outlives the fixture and holds a function that captured this, so it must be given up
    // here; the empty path keeps later rows away from the removed folder.
    void TearDown() override
    {
        m_log.SetDescriptionSource({});
        m_log.SetSaveFolderSource({});
        m_log.SetPath("");
    }

    // One earlier run: its header and one row naming it.
    void Run(const std::string& computer)
    {
        m_computer = computer;
        m_log.WriteSessionHeader();
        CGameLog::Info("row of " + computer);
    }
    std::string File() const { return TempDir::Read(m_path); }

    TempDir m_dir;
    // Built from m_dir, so it has to stay declared after it: members are initialised in
    // declaration order.
    std::string m_path = m_dir / "Log.html";
    std::string m_computer = "HOST";
    CGameLog& m_log = CGameLog::Instance();
};

TEST_F(GameLogTest, FirstRunIsHeadBlockAndFooter)
{
    m_log.WriteSessionHeader();
    std::string text = File();
    ASSERT_EQ(text.compare(0, CGameLog::PageHead().size(), CGameLog::PageHead()), 0);
    EXPECT_TRUE(EndsWith(text, CGameLog::Footer()));
    EXPECT_EQ(Count(text, "Computername: HOST</FONT>"), 1u);
    // 224 dashes make one separator row, and a run's full block has three of them.
    EXPECT_EQ(Count(text, std::string(224, '-')), 3u);
    EXPECT_EQ(Count(text, "OS: TestOS</FONT>"), 1u);
    EXPECT_EQ(Count(text, "Memory status: physical 1.0 mb\t\t\t\t\t</FONT>"), 1u);
    const std::string dateHead = "<P><STRONG><FONT color=\"black\" size=\"2\">";
    size_t date = text.find(dateHead);
    EXPECT_TRUE(Matches(text, date + dateHead.size(), "**.**.****, **:**</FONT></STRONG>"));
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

// A row given as a single text goes in as it is, per cent signs and markup included. Each new row
// is placed ahead of the footer, so the page still has exactly one.
TEST_F(GameLogTest, RowsKeepThePageCompleteAndTextVerbatim)
{
    m_log.WriteSessionHeader();
    const std::string texts[] = {"100% done %s %n", "<b>markup</b>", ""};
    for (const std::string& t : texts) {
        CGameLog::Warning(t);
        std::string text = File();
        EXPECT_TRUE(EndsWith(text, CGameLog::Footer()));
        EXPECT_EQ(Count(text, CGameLog::Footer()), 1u);
    }
    std::string text = File();
    EXPECT_EQ(Count(text, kRowStart), 3u);
    EXPECT_NE(text.find("Warning:</FONT>\n\t\t</STRONG></FONT>100% done %s %n\t</FONT></TD>\n</TR>\n"),
              std::string::npos);
    size_t row = text.find(kRowStart);
    EXPECT_TRUE(Matches(text, row + kRowStart.size(),
                        "<FONT color=\"#999999\" size=\"2\">\n**:**:**:  \t\t</FONT></TD>\t<TD width=\"1800\""));
}

TEST_F(GameLogTest, LevelLabels)
{
    m_log.WriteSessionHeader();
    CGameLog::Info("i");
    CGameLog::Debug("d");
    CGameLog::Error("e");
    CGameLog::Warning("w");
    std::string text = File();
    for (const char* label : {"<FONT color=\"black\">Info:</FONT>\n\t\t</STRONG></FONT>i",
                              "<FONT color=\"green\">Debug:</FONT>\n\t\t</STRONG></FONT>d",
                              "<FONT color=\"red\">Error:</FONT>\n\t\t</STRONG></FONT>e",
                              "<FONT color=\"blue\">Warning:</FONT>\n\t\t</STRONG></FONT>w"})
        EXPECT_EQ(Count(text, label), 1u) << label;
}

struct SKeptCase
{
    const char* name;
    int earlierRuns;
};

void PrintTo(const SKeptCase& c, std::ostream* os)
{
    *os << c.name;
}

class GameLogKeptRunsTest : public GameLogTest, public ::testing::WithParamInterface<SKeptCase>
{
};

// After the earlier runs one more is written, and at most five of those before it may remain. With
// seven, firstKept is 7 - 4 = 3, so run1 and run2 are gone and run3 to run7 stay.
TEST_P(GameLogKeptRunsTest, KeepsTheFiveMostRecentRuns)
{
    const int runs = GetParam().earlierRuns;
    for (int i = 1; i <= runs; i++)
        Run("run" + std::to_string(i));
    Run("now");
    std::string text = File();

    const int firstKept = runs > 5 ? runs - 4 : 1;
    for (int i = 1; i <= runs; i++) {
        std::string name = "run" + std::to_string(i);
        bool kept = i >= firstKept;
        EXPECT_EQ(Count(text, "Computername: " + name + "<"), kept ? 1u : 0u) << name;
        EXPECT_EQ(Count(text, "row of " + name + "\t"), kept ? 1u : 0u) << name;
    }
    EXPECT_EQ(Count(text, "Computername: now<"), 1u);
    EXPECT_EQ(Count(text, CGameLog::PageHead()), 1u);
    EXPECT_EQ(Count(text, CGameLog::Footer()), 1u);
    EXPECT_TRUE(EndsWith(text, CGameLog::Footer()));

    // With five or more earlier runs the oldest kept one starts at its computer-name row:
    // its separator and date rows are cut off.
    std::string afterHead = text.substr(CGameLog::PageHead().size());
    if (runs >= 5) {
        EXPECT_EQ(afterHead.compare(0, 9, "\t\t\t<TR>\n\t"), 0) << afterHead.substr(0, 80);
    } else if (runs > 0) {
        EXPECT_EQ(afterHead.compare(0, 10, "\t\t\t\t\t<TR>\n"), 0);
    }
    // Separator rows: three per full block, one lost with the cut one.
    size_t blocks = static_cast<size_t>(std::min(runs, 5)) + 1;
    // Four earlier runs leave 5 blocks and 15 separators; seven leave 6 blocks and, with the cut
    // taken off, 6 * 3 - 2 = 16.
    EXPECT_EQ(Count(text, std::string(224, '-')), blocks * 3 - (runs >= 5 ? 2 : 0));
}

INSTANTIATE_TEST_SUITE_P(Runs, GameLogKeptRunsTest,
                         ::testing::Values(SKeptCase{"None", 0}, SKeptCase{"Four", 4}, SKeptCase{"Five", 5},
                                           SKeptCase{"Seven", 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// The mark that belongs to a run is there, but with too few lines around it to be a block the log
// wrote. Nothing is carried over, so the only Computername left is the new one.
TEST_F(GameLogTest, ShortOldFilesWithTheMarkKeepNothing)
{
    const char* olds[] = {"Computername:", "Computername:\n", "x\nComputername:\ny",
                          "1\n2\n3\n4\n5\n6\nComputername:\n8"};
    for (const char* old : olds) {
        m_dir.Write("Log.html", old);
        m_log.WriteSessionHeader();
        std::string text = File();
        EXPECT_EQ(text.compare(0, CGameLog::PageHead().size(), CGameLog::PageHead()), 0) << old;
        EXPECT_EQ(Count(text, "Computername:"), 1u) << old;
        EXPECT_TRUE(EndsWith(text, CGameLog::Footer())) << old;
    }
}

struct SForeignCase
{
    const char* name;
    // An owning string, as the Cut case is made at run time from a valid page.
    std::string content;
};

// A file that does not end with the footer keeps every byte; the row goes behind it in a
// fresh block, and the page ends with the footer again.
TEST_F(GameLogTest, RowAfterForeignOrCutFileAppendsFreshBlock)
{
    m_log.WriteSessionHeader();
    std::string valid = File();
    const SForeignCase cases[] = {
        {"Foreign", "not a log at all"},
        {"Cut", valid.substr(0, valid.size() - 10)},
        {"ShorterThanFooter", "abc"},
    };
    for (const SForeignCase& c : cases) {
        m_dir.Write("Log.html", c.content);
        CGameLog::Info("the row");
        std::string text = File();
        EXPECT_EQ(text.compare(0, c.content.size(), c.content), 0) << c.name;
        // What was added begins with the block's first row and not with a page head; only the
        // empty file further down gets the head as well.
        std::string added = text.substr(c.content.size());
        EXPECT_EQ(added.compare(0, 10, "\t\t\t\t\t<TR>\n"), 0) << c.name;
        EXPECT_EQ(Count(added, "Computername: HOST<"), 1u) << c.name;
        EXPECT_EQ(Count(added, "the row"), 1u) << c.name;
        EXPECT_TRUE(EndsWith(text, CGameLog::Footer())) << c.name;
    }

    m_dir.Write("Log.html", "");
    CGameLog::Info("into empty");
    std::string text = File();
    EXPECT_EQ(text.compare(0, CGameLog::PageHead().size(), CGameLog::PageHead()), 0);
    EXPECT_EQ(Count(text, "into empty"), 1u);
    EXPECT_TRUE(EndsWith(text, CGameLog::Footer()));
}

// A path is set but no header was written, so there is no page, and the row does not create one.
// The next test has no path but a save folder, and there a row does open the log.
TEST_F(GameLogTest, RowWithoutFileIsDropped)
{
    CGameLog::Info("nowhere");
    EXPECT_FALSE(std::ifstream(m_path).good());
}

TEST_F(GameLogTest, RowBeforeStartupMakesLogInSaveFolder)
{
    TempDir save;
    m_log.SetPath("");
    // The first row asks this source for the folder, and Log.html is put straight behind the
    // answer, hence the trailing slash.
    m_log.SetSaveFolderSource([&] { return save.Path() + "/"; });
    CGameLog::Warning("early");
    EXPECT_EQ(m_log.GetPath(), save / "Log.html");
    std::string text = TempDir::Read(save / "Log.html");
    EXPECT_EQ(Count(text, "Computername: HOST<"), 1u);
    EXPECT_EQ(Count(text, "early"), 1u);
    EXPECT_TRUE(EndsWith(text, CGameLog::Footer()));
}

// Each row carries a number, which keeps neighbours from being merged as repeats, and 200 letters
// to make it long. After the join the page is walked from row to row without gaps, so a row torn
// by the other thread breaks the walk.
TEST_F(GameLogTest, RowsFromTwoThreadsAreWrittenWhole)
{
    m_log.WriteSessionHeader();
    const int kRows = 150;
    auto writer = [](const std::string& who) {
        for (int i = 0; i < kRows; i++)
            CGameLog::Debug(who + "-" + std::to_string(i) + std::string(200, 'x'));
    };
    std::thread worker(writer, "worker");
    writer("main");
    worker.join();

    std::string text = File();
    ASSERT_TRUE(EndsWith(text, CGameLog::Footer()));
    std::string body = text.substr(0, text.size() - CGameLog::Footer().size());
    size_t first = body.find(kRowStart);
    ASSERT_NE(first, std::string::npos);
    std::set<std::string> seen;
    const std::string timed = "<FONT color=\"#999999\" size=\"2\">\n**:**:**:  \t\t</FONT></TD>\t<TD width=\"1800\" "
                              "height=\"8\"><FONT size=\"2\">\n\t<FONT color=\"black\" size=\"2\">\n"
                              "\t\t<STRONG><FONT color=\"green\">Debug:</FONT>\n\t\t</STRONG></FONT>";
    const std::string end = std::string(200, 'x') + "\t</FONT></TD>\n</TR>\n";
    size_t at = first;
    while (at < body.size()) {
        ASSERT_EQ(body.compare(at, kRowStart.size(), kRowStart), 0) << body.substr(at, 200);
        at += kRowStart.size();
        ASSERT_TRUE(Matches(body, at, timed)) << body.substr(at, 200);
        at += timed.size();
        size_t stop = body.find(end, at);
        ASSERT_NE(stop, std::string::npos);
        std::string who = body.substr(at, stop - at);
        ASSERT_TRUE(who.compare(0, 5, "main-") == 0 || who.compare(0, 7, "worker-") == 0) << who;
        seen.insert(who);
        at = stop + end.size();
    }
    // The texts all differ, so 2 * 150 = 300 entries in the set mean that no row was lost.
    EXPECT_EQ(seen.size(), 2u * kRows);
}

// A run killed while its header replaces the page leaves the old page whole.
TEST_F(GameLogTest, HeaderKilledMidWriteKeepsTheOldPage)
{
    Run("earlier");
    const std::string old = File();
    for (int stopAt : {0, 1, 5, 40}) {
        int exit = ExitOfWriteKilledAt(stopAt, 64, [&] {
            m_computer = "killed";
            m_log.WriteSessionHeader();
            return true;
        });
        EXPECT_EQ(exit, 3) << "step " << stopAt;
        EXPECT_EQ(File(), old) << "step " << stopAt;
    }
    // The log must still work after the stopped writes: a complete run follows, and the earlier
    // one is kept.
    Run("next");
    EXPECT_EQ(Count(File(), "Computername: earlier<"), 1u);
    EXPECT_EQ(Count(File(), "Computername: next<"), 1u);
}

TEST_F(GameLogTest, RepeatedRowsCollapseIntoOneRowWithItsCount)
{
    m_log.WriteSessionHeader();
    for (int i = 0; i < 4; i++)
        CGameLog::Error("script failed");
    CGameLog::Error("other");
    CGameLog::Error("script failed");
    CGameLog::Warning("script failed"); // another level is another row
    std::string text = File();
    // Seven calls make four rows: the four equal errors as one with its count, then "other", the
    // same error again, and the warning. Only neighbours with the same level and text are merged.
    EXPECT_EQ(Count(text, kRowStart), 4u);
    EXPECT_EQ(Count(text, "</FONT>script failed (4 times)\t</FONT></TD>\n</TR>\n" + kRowStart), 1u);
    EXPECT_EQ(Count(text, "</FONT>other\t"), 1u);
    EXPECT_EQ(Count(text, "</FONT>script failed\t"), 2u);
    EXPECT_TRUE(EndsWith(text, CGameLog::Footer()));
    EXPECT_EQ(Count(text, CGameLog::Footer()), 1u);

    // A file changed behind the log's back gets a row of its own.
    CGameLog::Info("again");
    // With the tail behind the footer the page no longer ends as the log left it, so the equal row
    // is not counted up but written anew.
    m_dir.Write("Log.html", File() + "tail");
    CGameLog::Info("again");
    EXPECT_EQ(Count(File(), "again (2 times)"), 0u);
    EXPECT_EQ(Count(File(), "</FONT>again\t"), 2u);
}

TEST_F(GameLogTest, EachRunsShareOfTheFileIsBounded)
{
    const std::string dropped = "later rows were dropped";
    for (const char* computer : {"first", "second"}) {
        m_computer = computer;
        m_log.WriteSessionHeader();
        size_t start = File().size();
        // 1500 rows of more than 1000 bytes come to over 1.5 million, beyond the 1048576 allowed
        // to a run. The leading number makes the texts differ, or they would collapse into one
        // row.
        for (int i = 0; i < 1500; i++)
            CGameLog::Debug(std::to_string(i) + std::string(1000, 'x'));
        std::string text = File();
        EXPECT_LE(text.size() - start, size_t(1) << 20) << computer;
        // The lower bound of 512 KiB shows that rows are not dropped long before the limit.
        EXPECT_GT(text.size() - start, size_t(1) << 19) << computer;
        EXPECT_TRUE(EndsWith(text, CGameLog::Footer()));
        // Searched from the end, because in the second round the first run's note is still on the
        // page.
        size_t note = text.rfind(dropped);
        ASSERT_NE(note, std::string::npos) << computer;
        EXPECT_EQ(text.find(kRowStart, note), std::string::npos) << "a row after the note";
        EXPECT_EQ(Count(text.substr(start), dropped), 1u);
    }
    // The next run keeps both earlier runs, note included, and writes again.
    EXPECT_EQ(Count(File(), dropped), 2u);
}

// Placeholders take the outside texts in order, and only those texts are escaped. One text for
// "more {} than {}" leaves the second {} in place, a text without a placeholder is ignored, and
// "%s" goes in unchanged.
TEST(GameLogHtmlTextTest, OutsideTextIsEscapedAndMarkupKept)
{
    struct Case
    {
        const char* html;
        std::initializer_list<std::string> outside;
        const char* expected;
    } cases[] = {
        {"<b>Cannot save</b> {} ({})",
         {"a<b>&c.xml", "no > room"},
         "<b>Cannot save</b> a&lt;b&gt;&amp;c.xml (no &gt; room)"},
        {"{}{}", {"<", ">"}, "&lt;&gt;"},
        {"more {} than {}", {"<texts>"}, "more &lt;texts&gt; than {}"},
        {"fewer", {"<unused>"}, "fewer"},
        {"100% {}", {"%s"}, "100% %s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGameLog::HtmlText(c.html, c.outside), c.expected) << c.html;
}

// Given a list of texts, a level operation escapes them, unlike the form with a single text, which
// writes markup verbatim.
TEST_F(GameLogTest, LevelOperationsWithOutsideTextEscapeIt)
{
    m_log.WriteSessionHeader();
    CGameLog::Error("File <b>{}</b> failed: {}", {"<script>.xml", "a & b"});
    EXPECT_EQ(Count(File(), "</FONT>File <b>&lt;script&gt;.xml</b> failed: a &amp; b\t"), 1u);
}

// A Lua finaliser that runs when the script host closes its state at exit writes a row;
// the host is made first, so its exit-time function runs after the log's would.
TEST(GameLogExitTest, RowFromLuaFinaliserAtExitIsWritten)
{
    // In this style the child starts the test program anew and runs this body from the top,
    // instead of going on from a fork in the middle of it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The death test's child runs this body again: it takes the parent's path.
    const char kVariable[] = "QUARNEL_GAMELOG_EXIT_PATH";
    // Stays empty in the child, so only the parent creates and removes the folder.
    std::unique_ptr<TempDir> dir;
    std::string path;
    if (const char* inherited = std::getenv(kVariable)) {
        path = inherited;
    } else {
        dir = std::make_unique<TempDir>();
        path = *dir / "a-log-path-longer-than-any-short-string.html";
        setenv(kVariable, path.c_str(), 1);
    }
    // keeper is a global, so no ordinary collection takes it; its __gc runs when the state is
    // closed, which std::exit brings about by destroying static objects.
    EXPECT_EXIT(
        {
            lua_State* L = ScriptHost::Instance().GetLuaState();
            CGameLog::Instance().SetPath(path);
            CGameLog::Instance().WriteSessionHeader();
            lua_pushcfunction(L, [](lua_State*) -> int {
                CGameLog::Error("row at exit");
                return 0;
            });
            lua_setglobal(L, "logrow");
            ScriptHost::Instance().DoString("keeper = setmetatable({}, {__gc = function() logrow() end})");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    unsetenv(kVariable);
    EXPECT_EQ(Count(TempDir::Read(path), "row at exit"), 1u);
}

} // namespace

namespace {

// How the rows that came before the save folder was known reach the log.
struct SHeldCase
{
    const char* name;
    bool opensWithHeader; // the start-up writes the header; otherwise the next row opens the log
};

class GameLogHeldRowsTest : public GameLogTest, public ::testing::WithParamInterface<SHeldCase>
{
};

} // namespace

// While the source gives an empty folder, rows are held back and no file is made. Once the folder
// is known, the header or the next row opens the log, and the held rows go in first, in their
// order.
TEST_P(GameLogHeldRowsTest, RowsBeforeTheSaveFolderWaitForTheLog)
{
    TempDir game;
    TempDir save;
    std::string folder;
    {
        // With the game folder as the current one, a page written to a relative path would show up
        // there.
        ScopedCurrentFolder inGame(game.Path());
        m_log.SetPath("");
        m_log.SetSaveFolderSource([&] { return folder; });
        CGameLog::Error("Lua error: Constants.lua:3: boom <x>");
        CGameLog::Warning("Unable to find suitable folder to save data.");
        EXPECT_EQ(m_log.GetPath(), "");
        EXPECT_TRUE(std::filesystem::is_empty(game.Path()));
        EXPECT_TRUE(std::filesystem::is_empty(save.Path()));

        // The source reads this variable by reference, so the log sees the folder from here on.
        folder = save.Path() + "/";
        if (GetParam().opensWithHeader) {
            m_log.SetPath(folder + "Log.html");
            m_log.WriteSessionHeader();
        }
        CGameLog::Info("after");
        EXPECT_TRUE(std::filesystem::is_empty(game.Path()));
    }
    std::string text = TempDir::Read(save / "Log.html");
    EXPECT_EQ(Count(text, "Computername: HOST<"), 1u);
    size_t block = text.find("Computername: HOST<");
    size_t first = text.find("Constants.lua:3: boom <x>");
    size_t second = text.find("Unable to find suitable folder");
    size_t after = text.find("</FONT>after\t");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    ASSERT_NE(after, std::string::npos);
    EXPECT_LT(block, first);
    EXPECT_LT(first, second);
    EXPECT_LT(second, after);
    EXPECT_EQ(Count(text, "Constants.lua:3"), 1u);
    EXPECT_TRUE(EndsWith(text, CGameLog::Footer()));
}

INSTANTIATE_TEST_SUITE_P(Openings, GameLogHeldRowsTest,
                         ::testing::Values(SHeldCase{"StartupHeader", true}, SHeldCase{"NextRow", false}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// An old page far longer than the runs it keeps: foreign text in front of (or instead of)
// the runs this log wrote.
struct SLongPageCase
{
    const char* name;
    size_t foreignBytes;
    int runs;
};

class GameLogLongPageTest : public GameLogTest, public ::testing::WithParamInterface<SLongPageCase>
{
};

} // namespace

// First lets the log trim a page of normal size, then puts the same runs behind 24 MiB of foreign
// lines and lets it trim again. From five runs on, both results must keep the same part.
TEST_P(GameLogLongPageTest, KeepsOnlyTheLastRunsOfALongPage)
{
    const SLongPageCase& c = GetParam();
    for (int i = 1; i <= c.runs; i++)
        Run("run" + std::to_string(i));
    std::string ours = c.runs > 0 ? File() : std::string();
    // The runs of this log, kept by a page of normal size: what the long page must keep too.
    m_computer = "now";
    m_log.WriteSessionHeader();
    std::string normal = File();
    std::string normalKept = normal.substr(0, normal.find("Computername: now<"));

    std::string foreign;
    // Lines are 100 bytes long, so the loop passes the wanted size by less than that, and the 100
    // extra bytes spare another allocation.
    foreign.reserve(c.foreignBytes + 100);
    std::string line = std::string(99, 'f') + "\n";
    while (foreign.size() < c.foreignBytes)
        foreign += line;
    // The head is cut off here because the page below gets one in front of the foreign text.
    std::string body = ours.empty() ? std::string() : ours.substr(CGameLog::PageHead().size());
    m_dir.Write("Log.html", CGameLog::PageHead() + foreign + body);
    m_log.WriteSessionHeader();
    std::string text = File();

    EXPECT_EQ(text.compare(0, CGameLog::PageHead().size(), CGameLog::PageHead()), 0);
    EXPECT_EQ(text.find("fffff"), std::string::npos) << "foreign lines kept";
    EXPECT_EQ(Count(text, "Computername: now<"), 1u);
    const int firstKept = c.runs > 5 ? c.runs - 4 : 1;
    for (int i = 1; i <= c.runs; i++) {
        std::string name = "run" + std::to_string(i);
        EXPECT_EQ(Count(text, "row of " + name + "\t"), i >= firstKept ? 1u : 0u) << name;
    }
    // Compared byte for byte only from five runs on; for fewer, the row counts above are the
    // check.
    if (c.runs >= 5)
        EXPECT_EQ(text.substr(0, text.find("Computername: now<")), normalKept);
    EXPECT_TRUE(EndsWith(text, CGameLog::Footer()));
    EXPECT_LT(text.size(), size_t(1) << 20);
}

INSTANTIATE_TEST_SUITE_P(Pages, GameLogLongPageTest,
                         ::testing::Values(SLongPageCase{"ForeignOnly", 24u << 20, 0},
                                           SLongPageCase{"ForeignThenTwoRuns", 24u << 20, 2},
                                           SLongPageCase{"ForeignThenSevenRuns", 24u << 20, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameLogTest, UnreadableOrUnwritablePageIsReported)
{
    // A folder where the page belongs: no page can be read or written there.
    std::filesystem::create_directory(m_path);
    std::string error;
    EXPECT_FALSE(m_log.WriteSessionHeader(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(m_path));
    std::filesystem::remove(m_path);

    // With the folder gone the same call works, so an earlier failure does not stick.
    EXPECT_TRUE(m_log.WriteSessionHeader(&error));
}
