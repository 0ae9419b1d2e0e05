/*
 * Checks the table of game texts and the CSV reader beneath it. A parameterised suite feeds short
 * texts to CCSVData and compares the rows they are cut into; the other tests load files into the
 * StringTable singleton and look up keys. The file's extension picks the format, CSV or the kit's
 * own, and a Load drops the earlier texts but keeps four built-in ones available. The singleton
 * lives on between tests, so each of its tests loads a file before looking anything up.
 */
#include "Quarnel/Saving/StringTable.h"

#include "Quarnel/Saving/CSVData.h"
#include "SavingTestSupport.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct CsvCase
{
    // Becomes the end of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* text;
    Rows rows;
};

// A quote opens a quoted cell only as the cell's first character, and a doubled quote inside
// stands for one. Quoting ends with the line, so the rest becomes a new row with its quote as
// plain text. A backslash followed by n turns into a line feed; other backslashes stay. A CR ends
// the line's content wherever it stands: what follows it, up to the line feed, is dropped.
const CsvCase kCsvCases[] = {
    {"KeyAndText", "KEY;Some text\n", {{"KEY", "Some text"}}},
    {"CrLfLines", "A;1\r\nB;2\r\n", {{"A", "1"}, {"B", "2"}}},
    {"LastLineWithoutLineFeed", "A;1\nB;2", {{"A", "1"}, {"B", "2"}}},
    {"EmptyLineIsOneEmptyCell", "A;1\n\nB;2\n", {{"A", "1"}, {""}, {"B", "2"}}},
    {"TrailingSeparator", "A;1;\n", {{"A", "1", ""}}},
    {"QuotedCellKeepsSeparator", "K;\"a;b\"\n", {{"K", "a;b"}}},
    {"DoubledQuotes", "K;\"say \"\"hi\"\"\"\n", {{"K", "say \"hi\""}}},
    {"TextAfterClosingQuoteStays", "K;\"ab\"cd;x\n", {{"K", "abcd", "x"}}},
    {"QuoteInsideCellIsOrdinary", "K;a\"b\"c\n", {{"K", "a\"b\"c"}}},
    {"BackslashN", "K;one\\ntwo\\\\x\\\n", {{"K", "one\ntwo\\\\x\\"}}},
    {"QuotedCellEndsWithItsLine", "K;\"first\nsecond\"\n", {{"K", "first"}, {"second\""}}},
    {"CarriageReturnInsideLineEndsIt", "K;a\rb;c\n", {{"K", "a"}}},
    {"Empty", "", {}},
};

class CsvDataTest : public SavingTest, public ::testing::WithParamInterface<CsvCase>
{
};

} // namespace

TEST_P(CsvDataTest, SplitsRowsAndCells)
{
    const CsvCase& c = GetParam();
    CCSVData data;
    ASSERT_TRUE(data.Load(m_dir.Write("t.csv", c.text)));
    EXPECT_EQ(data.GetRows(), c.rows);
    // The widest expected row, or 0 for the empty input, so the checks below fit all cases.
    size_t columns = 0;
    for (const auto& row : c.rows)
        columns = std::max(columns, row.size());
    EXPECT_EQ(data.GetMaxColumns(), columns);
    // One row past the end: reading there gives an empty string.
    EXPECT_EQ(data.GetCell(c.rows.size(), 0), "");
    EXPECT_FALSE(data.HasCell(0, columns));
}

INSTANTIATE_TEST_SUITE_P(Inputs, CsvDataTest, ::testing::ValuesIn(kCsvCases),
                         [](const ::testing::TestParamInfo<CsvCase>& info) { return info.param.name; });

TEST_F(SavingTest, CsvDataOtherSeparatorAndMissingFile)
{
    CCSVData data;
    data.SetSeparator(',');
    data.SetQuote('\'');
    ASSERT_TRUE(data.Load(m_dir.Write("t.csv", "a,'b,''c',d\n")));
    // The chosen quote is doubled like the default one, so 'b,''c' is the single cell b,'c.
    EXPECT_EQ(data.GetRows(), (Rows{{"a", "b,'c", "d"}}));
    // A failed load still drops the rows of the load before it.
    EXPECT_FALSE(data.Load(m_dir / "missing.csv"));
    EXPECT_EQ(data.GetRowCount(), 0u);
}

namespace {

class StringTableTest : public SavingTest
{
protected:
    void SetUp() override
    {
        SavingTest::SetUp();
        // The logger captures this fixture, so TearDown has to unset it; otherwise a later load
        // could call into a destroyed object.
        hgeStringTable::SetLogger([this](const std::string& line) { m_kitLog.push_back(line); });
    }
    void TearDown() override { hgeStringTable::SetLogger(nullptr); }

    StringTable& m_table = StringTable::Instance();
    std::vector<std::string> m_kitLog;
};

const char* const kBuiltInKeys[] = {"NO_SOUND_CARD", "WARNING", "FORCING_FULLSCREEN", "CANNOT_SWITCH_WINDOWED"};

} // namespace

TEST_F(StringTableTest, CsvTableRows)
{
    // The capital extension still counts as CSV. Rows with an empty key or one starting with # are
    // skipped, cells after the second are ignored, and a row with only a key gives an empty text.
    m_table.Load(m_dir.Write("Strings.CSV", "HELLO;Hello there\n"
                                            "#COMMENT;not a text\n"
                                            ";no key\n"
                                            "MULTI;\"line one\\nline \"\"two\"\"\";ignored\n"
                                            "ONLYKEY\n"
                                            "DUP;first\n"
                                            "DUP;second\n"
                                            "LAST;no line feed"));
    EXPECT_EQ(m_table.GetString("HELLO"), "Hello there");
    EXPECT_FALSE(m_table.HasString("#COMMENT"));
    EXPECT_FALSE(m_table.HasString(""));
    EXPECT_EQ(m_table.GetString("MULTI"), "line one\nline \"two\"");
    EXPECT_TRUE(m_table.HasString("ONLYKEY"));
    EXPECT_EQ(m_table.GetString("ONLYKEY"), "");
    // For a repeated key the later row wins.
    EXPECT_EQ(m_table.GetString("DUP"), "second");
    EXPECT_EQ(m_table.GetString("LAST"), "no line feed");
    EXPECT_EQ(m_table.GetString("WARNING"), "Warning!");
    EXPECT_EQ(m_table.GetString("FORCING_FULLSCREEN"),
              "Your screen resolution is not supported for windowed game mode.\nGame will be automatically "
              "switched to full screen.");
    // A missing key comes back as a visible marker with the key at its end, so a gap can be
    // spotted on screen.
    EXPECT_EQ(m_table.GetString("ABSENT"), "$ NO STRING $ABSENT");
}

TEST_F(StringTableTest, FileTextsWinOverBuiltIns)
{
    m_table.Load(m_dir.Write("s.csv", "WARNING;Achtung!\n"));
    EXPECT_EQ(m_table.GetString("WARNING"), "Achtung!");
    // The .txt file is read in the kit's format, which starts with a header line. Its texts
    // replace those of the CSV loaded before.
    m_table.Load(m_dir.Write("s.txt", "[HGESTRINGTABLE]\nWARNING=\"Attention!\"\nOTHER=\"o\"\n"));
    EXPECT_EQ(m_table.GetString("WARNING"), "Attention!");
    EXPECT_EQ(m_table.GetString("OTHER"), "o");
    EXPECT_EQ(m_table.GetString("NO_SOUND_CARD"), "Sound card not detected. The game will continue without audio.");
    EXPECT_EQ(m_table.GetString("CANNOT_SWITCH_WINDOWED"),
              "The game cannot be switched to windowed mode\nbecause your screen resolution is not supported.");
    EXPECT_TRUE(m_kitLog.empty());
}

TEST_F(StringTableTest, UnreadableFilesLeaveOnlyTheBuiltIns)
{
    struct Case
    {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"MissingCsv", m_dir / "none.csv"},
        {"MissingKit", m_dir / "none.txt"},
        {"BadHeader", m_dir.Write("bad.txt", "HELLO=\"x\"\n")},
    };
    for (const Case& c : cases) {
        // Loaded again for each case, so that HELLO is there to be lost when the next load fails.
        m_table.Load(m_dir.Write("first.csv", "HELLO;x\n"));
        m_table.Load(c.path);
        EXPECT_FALSE(m_table.HasString("HELLO")) << c.name;
        for (const char* key : kBuiltInKeys)
            EXPECT_TRUE(m_table.HasString(key)) << c.name << " " << key;
    }
    // The bad header; the kit's loader reports the missing file in the kit's own log.
    EXPECT_EQ(m_kitLog.size(), 1u);
}

TEST_F(StringTableTest, SetStringGoesToTheActiveStorage)
{
    m_table.Load(m_dir.Write("s.txt", "[HGESTRINGTABLE]\nK=\"kit\"\n"));
    // The kit's storage is active after a .txt load; after the .csv load below, the same call
    // changes the CSV texts.
    m_table.SetString("K", "set");
    EXPECT_EQ(m_table.GetString("K"), "set");
    m_table.Load(m_dir.Write("s.csv", "K;csv\n"));
    m_table.SetString("K", "replaced");
    m_table.SetString("NEW", "n");
    EXPECT_EQ(m_table.GetString("K"), "replaced");
    EXPECT_EQ(m_table.GetString("NEW"), "n");
    EXPECT_TRUE(m_table.LoadCsv(m_dir.Write("more.csv", "MORE;m\n")));
    EXPECT_EQ(m_table.GetString("MORE"), "m");
    EXPECT_EQ(m_table.GetString("NEW"), "n"); // LoadCsv alone adds, it does not replace
    EXPECT_FALSE(m_table.LoadCsv(m_dir / "absent.csv"));
}
