/*
 * Checks how string tables are read, looked up and extended. The parameterised test writes each
 * row's text to a temporary file, loads it through the constructor, then compares the lookups and
 * the logged lines with the row. The single tests go through Parse, AddString or an injected
 * loader instead. Logger and loader are static and so shared by all tables, which is why a test
 * that sets one has to clear it again.
 */
#include "Kit/hgeStringTable.h"

#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

struct Entry
{
    const char* name;
    const char* text; // null: the name is absent
};

// The entries are looked up even when fault is set, because strings read before the bad line must
// survive. A fault also means exactly one logged line.
struct ParseCase
{
    const char* name;
    const char* file;
    std::vector<Entry> entries;
    bool fault;
};

// Has to stay above kParseCases, which stores its c_str() pointer: objects in one source file are
// initialised in order of definition.
const std::string kLong64(64, 'N');

// A line break inside a text shrinks with the blanks around it to one space, so "time   \n
// there" reads "time there". The escapes for newline, quote and backslash are replaced, while \x
// stays as written. Reading stops at a fault, so C is absent after the bad B line, but a text left
// open at the end of the file is no fault.
const ParseCase kParseCases[] = {
    {"Simple", "[HGESTRINGTABLE]\nHello=\"World\"\n", {{"Hello", "World"}}, false},
    {"CrLfAndSpacesAroundEquals",
     "[HGESTRINGTABLE]\r\nA = \"one\"\r\n\tB=\"two\"",
     {{"A", "one"}, {"B", "two"}},
     false},
    {"Comments",
     "[HGESTRINGTABLE]\n; a comment with \"quotes\" and = signs\nA=\"1\"\n  ; indented\nB=\"2\"\n",
     {{"A", "1"}, {"B", "2"}, {";", nullptr}},
     false},
    {"LaterDuplicateWins", "[HGESTRINGTABLE]\nK=\"first\"\nK=\"second\"\n", {{"K", "second"}}, false},
    {"NamesAreCaseSensitive", "[HGESTRINGTABLE]\nKey=\"v\"\n", {{"Key", "v"}, {"key", nullptr}}, false},
    {"NameCutTo64",
     "[HGESTRINGTABLE]\nNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN=\"long\"\n",
     {{kLong64.c_str(), "long"}},
     false},
    {"MultiLineText",
     "[HGESTRINGTABLE]\nStory =\n  \"Once upon a time   \n     there was\n\n   a hero.\"\n",
     {{"Story", "Once upon a time there was a hero."}},
     false},
    {"Escapes", "[HGESTRINGTABLE]\nE=\"a\\nb \\\"q\\\" \\\\ \\x %s\"\n", {{"E", "a\nb \"q\" \\ x %s"}}, false},
    {"EmptyText", "[HGESTRINGTABLE]\nE=\"\"\n", {{"E", ""}}, false},
    {"BadHeader", "[STRINGTABLE]\nA=\"1\"\n", {{"A", nullptr}}, true},
    {"EmptyFile", "", {}, true},
    {"MissingEqualsKeepsEarlier", "[HGESTRINGTABLE]\nA=\"1\"\nB \"2\"\nC=\"3\"\n", {{"A", "1"}, {"C", nullptr}}, true},
    {"MissingQuoteKeepsEarlier", "[HGESTRINGTABLE]\nA=\"1\"\nB=2\n", {{"A", "1"}, {"B", nullptr}}, true},
    {"UnclosedTextKept", "[HGESTRINGTABLE]\nA=\"open", {{"A", "open"}}, false},
};

class HgeStringTableParseTest : public ::testing::TestWithParam<ParseCase>
{
protected:
    void SetUp() override
    {
        hgeStringTable::SetLogger([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override
    {
        // The logger captured this fixture's address, so it must not outlive the fixture.
        hgeStringTable::SetLogger(nullptr);
        hgeStringTable::SetResourceLoader(nullptr);
    }

    std::vector<std::string> m_log;
};

} // namespace

TEST_P(HgeStringTableParseTest, ReadsTheKitFormat)
{
    const ParseCase& c = GetParam();
    TempDir dir;
    std::string path = dir.Write("strings.txt", c.file);
    hgeStringTable table(path.c_str());
    for (const Entry& e : c.entries) {
        const char* text = table.GetString(e.name);
        if (e.text == nullptr) {
            EXPECT_EQ(text, nullptr) << e.name;
        } else {
            ASSERT_NE(text, nullptr) << e.name;
            EXPECT_STREQ(text, e.text);
        }
    }
    if (c.fault) {
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_EQ(m_log[0], "String table " + path + " has incorrect format.");
    } else {
        // The message after << is evaluated only when the check fails, so m_log[0] is not touched
        // on an empty log.
        EXPECT_TRUE(m_log.empty()) << m_log[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, HgeStringTableParseTest, ::testing::ValuesIn(kParseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(HgeStringTableTest, TextIsCutAt8191Characters)
{
    hgeStringTable table;
    // The text is 809 characters over the limit. The surplus is dropped, yet reading must go on to
    // the closing quote for Next to be found.
    std::string file = "[HGESTRINGTABLE]\nT=\"" + std::string(9000, 'x') + "\"\nNext=\"n\"\n";
    table.Parse(file.data(), file.size(), "mem");
    EXPECT_EQ(std::strlen(table.GetString("T")), 8191u);
    EXPECT_STREQ(table.GetString("Next"), "n");
}

TEST(HgeStringTableTest, AddStringShadowsAndPointersStayValid)
{
    hgeStringTable table;
    table.AddString("K", "old");
    // Held across the second AddString: the older text must be neither freed nor overwritten when
    // the name is added again.
    const char* old = table.GetString("K");
    table.AddString("K", "new");
    EXPECT_STREQ(table.GetString("K"), "new");
    EXPECT_STREQ(old, "old");
    table.AddString((kLong64 + "extra").c_str(), "cut");
    EXPECT_STREQ(table.GetString(kLong64.c_str()), "cut");
    EXPECT_EQ(table.GetString(nullptr), nullptr);
}

TEST(HgeStringTableTest, ReadsThroughTheInjectedLoaderAndReportsAMissingFile)
{
    std::vector<std::string> requested;
    hgeStringTable::SetResourceLoader([&](const std::string& name, std::vector<char>& bytes) {
        requested.push_back(name);
        if (name != "pack\\Strings.txt")
            return false;
        std::string text = "[HGESTRINGTABLE]\nFrom=\"pack\"\n";
        bytes.assign(text.begin(), text.end());
        return true;
    });
    hgeStringTable packed("pack\\Strings.txt");
    EXPECT_STREQ(packed.GetString("From"), "pack");
    hgeStringTable none("nowhere.txt");
    EXPECT_EQ(none.GetString("From"), nullptr);
    EXPECT_EQ(requested, (std::vector<std::string>{"pack\\Strings.txt", "nowhere.txt"}));
    // The loader holds a reference to the local list above, so it is removed before the list goes
    // away.
    hgeStringTable::SetResourceLoader(nullptr);
}
