/*
 * Exercises a game state directly from C++: values grouped by name under tags, their XML form, and
 * the ownership of records. The tests change a state in memory, then inspect it through GetState
 * and GetTags, or pass it through a file and compare the text or a reloaded state. Files live in
 * the fixture's m_dir, where Saved leaves its output under one fixed name that some tests load
 * again. One test relies on destructors running at block ends, because a state built from a path
 * alone writes itself then.
 */
#include "Quarnel/Saving/GameState.h"

#include "SavingTestSupport.h"

#include <unistd.h>

using Quarnel::CGameState;

namespace {

// Adds two shortcuts to the saving fixture: one turns a state into comparable text, the other into
// a list of values.
class GameStateTest : public SavingTest
{
protected:
    // The plain text of a saved state, LF line ends.
    std::string Saved(const CGameState& state)
    {
        // The name is fixed, so a second call overwrites the first result. Tests that load
        // saved.xml rely on the latest Saved call.
        std::string path = m_dir / "saved.xml";
        // EXPECT is needed here, since googletest's ASSERT macros return without a value and
        // cannot be used in a function that returns a string.
        EXPECT_TRUE(state.Save(path));
        std::string text = TempDir::Read(path);
        std::string plain;
        for (char c : text)
            if (c != '\r')
                plain += c;
        return plain;
    }

    std::vector<std::string> Values(CGameState& state, const std::string& name, const std::string& tag = "Default")
    {
        return state.GetState(name, tag).GetValues();
    }
};

} // namespace

// Compares the raw bytes, without the line-end conversion of Saved: CRLF between lines, four
// spaces per level and no line end after the closing tag.
TEST_F(GameStateTest, OneStateFileIsExactlyNineLines)
{
    CGameState state;
    state.AddState("Visited", "Hall");
    std::string path = m_dir / "state.xml";
    ASSERT_TRUE(state.Save(path));
    EXPECT_EQ(TempDir::Read(path), "<GameState>\r\n"
                                   "    <Data>\r\n"
                                   "        <Tags>\r\n"
                                   "            <Tag Name=\"Default\">\r\n"
                                   "                <State Name=\"Visited\" Value=\"Hall\"/>\r\n"
                                   "            </Tag>\r\n"
                                   "        </Tags>\r\n"
                                   "    </Data>\r\n"
                                   "</GameState>");
    EXPECT_EQ(state.GetPath(), ""); // Save leaves the remembered path alone
}

// The file has no list element, so a record of three values becomes three State elements with the
// same name. Their order in the file is the order of the values, and the repeated key must survive
// the round trip.
TEST_F(GameStateTest, RepeatedValuesAreWrittenAsStatesOfOneNameAndReadBackInOrder)
{
    CGameState state;
    state.AddState("Found", "key");
    state.AddState("Found", "lamp");
    state.AddState("Found", "key");
    EXPECT_EQ(Saved(state), "<GameState>\n    <Data>\n        <Tags>\n            <Tag Name=\"Default\">\n"
                            "                <State Name=\"Found\" Value=\"key\"/>\n"
                            "                <State Name=\"Found\" Value=\"lamp\"/>\n"
                            "                <State Name=\"Found\" Value=\"key\"/>\n"
                            "            </Tag>\n        </Tags>\n    </Data>\n</GameState>");
    CGameState reloaded;
    ASSERT_TRUE(reloaded.Load(m_dir / "saved.xml"));
    EXPECT_EQ(Values(reloaded, "Found"), (std::vector<std::string>{"key", "lamp", "key"}));
}

// Order comes from the byte values, not from the alphabet or the order of insertion. It also fixes
// the order in the saved file, so equal contents give equal text.
TEST_F(GameStateTest, TagsAndStatesAreOrderedByUnsignedBytes)
{
    CGameState state;
    // The accented name starts with byte 0xC3. As a signed char that would be negative and sort
    // before "10"; as an unsigned byte it is 195 and sorts last.
    for (const char* name : {"apple", "\xC3\xA9t\xC3\xA9", "Zebra", "_under", "10"})
        state.AddState(name, "v", "tag");
    state.AddState("x", "v", "beta");
    state.AddState("x", "v", "Alpha");
    std::vector<std::string> tags;
    for (const auto& tag : state.GetTags())
        tags.push_back(tag.first);
    EXPECT_EQ(tags, (std::vector<std::string>{"Alpha", "beta", "tag"}));
    std::vector<std::string> names;
    for (const auto& s : state.GetTags().at("tag"))
        names.push_back(s.first);
    // The first bytes rise from 0x31 for 1 through 0x5A for Z, 0x5F for the underscore and 0x61
    // for a to 0xC3.
    EXPECT_EQ(names, (std::vector<std::string>{"10", "Zebra", "_under", "apple", "\xC3\xA9t\xC3\xA9"}));
}

// SetState has three cases: no record, where it creates one; one value, which it replaces; and
// several, where it logs an assertion and replaces just the first.
TEST_F(GameStateTest, SetStateCreatesReplacesAndLogsAMultiValueRecord)
{
    CGameState state;
    state.SetState("Door", "closed");
    EXPECT_EQ(Values(state, "Door"), std::vector<std::string>{"closed"});
    state.SetState("Door", "open");
    EXPECT_EQ(Values(state, "Door"), std::vector<std::string>{"open"});
    // This must be checked before Door gets its second value, since the next SetState puts that
    // very text into the log.
    EXPECT_EQ(LogText().find("Assertion failed"), std::string::npos);

    state.AddState("Door", "locked");
    state.SetState("Door", "ajar");
    EXPECT_EQ(Values(state, "Door"), (std::vector<std::string>{"ajar", "locked"}));
    // The match covers the condition, the file name with its number and the start of the
    // function's signature, so a change to that part of the logged text fails the test.
    EXPECT_NE(LogText().find("Assertion failed: (rec.GetSize() == 1)<br>.\\Quarnel\\Saving\\GameState.cpp(85) "
                             "void Quarnel::CGameState::SetState("),
              std::string::npos)
        << LogText();
}

// Separates three levels of removal: a value, a state and a tag. Removing the last value also
// removes the state, but a tag stays as an empty entry until Clear is called without an argument.
TEST_F(GameStateTest, RemoveAndClearOperations)
{
    CGameState state;
    state.AddState("a", "1");
    state.AddState("a", "2");
    state.AddState("a", "1");
    // From {1, 2, 1} both entries equal to 1 are removed in one call, leaving {2}.
    state.RemoveStateValue("a", "1");
    EXPECT_EQ(Values(state, "a"), std::vector<std::string>{"2"});
    state.RemoveStateValue("a", "2");
    EXPECT_FALSE(state.HasState("a"));
    state.RemoveStateValue("never", "x"); // no state: nothing happens
    // The one remaining tag is Default, now empty. The removal of a missing state neither dropped
    // it nor added another.
    EXPECT_EQ(state.GetTags().size(), 1u);

    state.AddState("b", "1", "Other");
    state.RemoveState("b", "Other");
    EXPECT_FALSE(state.HasState("b", "Other"));
    state.RemoveState("c", "Created"); // an absent tag comes into being, empty
    state.Clear("Fresh");
    // Four empty tags are written in byte order as self-closing elements: Default lost its states,
    // Other lost b, and Created and Fresh came from calls that named an absent tag.
    EXPECT_EQ(Saved(state), "<GameState>\n    <Data>\n        <Tags>\n"
                            "            <Tag Name=\"Created\"/>\n"
                            "            <Tag Name=\"Default\"/>\n"
                            "            <Tag Name=\"Fresh\"/>\n"
                            "            <Tag Name=\"Other\"/>\n"
                            "        </Tags>\n    </Data>\n</GameState>");
    CGameState reloaded;
    ASSERT_TRUE(reloaded.Load(m_dir / "saved.xml"));
    EXPECT_TRUE(reloaded.GetTags().empty()); // empty tags are gone after a reload

    state.AddState("kept", "1", "Default");
    state.Clear("Default");
    EXPECT_FALSE(state.HasState("kept"));
    state.Clear();
    // Clear without an argument removes the tags too, so the Tags element itself is written as
    // self-closing.
    EXPECT_EQ(Saved(state), "<GameState>\n    <Data>\n        <Tags/>\n    </Data>\n</GameState>");
}

// Loading goes by position and attributes, not by element names: the root may be Whatever, and Any
// or X serve as well as State or Tag. Just the first Data counts, with both of its Tags lists, so
// x under Other and late in the second Data are ignored. The S element without a Name and the Tag
// without a Name are skipped, the latter together with its content.
TEST_F(GameStateTest, LoadReadsTheFirstDataAndSkipsIncompleteElements)
{
    std::string path =
        m_dir.Write("in.xml", "<Whatever>\n"
                              "  <Other><Tags><Tag Name=\"T\"><State Name=\"x\" Value=\"0\"/></Tag></Tags></Other>\n"
                              "  <Data>\n"
                              "    <Tags>\n"
                              "      <Tag Name=\"T\"><State Name=\"a\" Value=\"1\"/><S Value=\"2\"/>"
                              "<Any Name=\"b\" Value=\"3\"/></Tag>\n"
                              "      <Tag><State Name=\"lost\" Value=\"4\"/></Tag>\n"
                              "    </Tags>\n"
                              "    <Tags><X Name=\"U\"><State Name=\"c\" Value=\"5\"/></X></Tags>\n"
                              "  </Data>\n"
                              "  <Data><Tags><Tag Name=\"T\"><State Name=\"late\" Value=\"6\"/></Tag></Tags></Data>\n"
                              "</Whatever>\n");
    CGameState state;
    state.AddState("old", "gone");
    ASSERT_TRUE(state.Load(path));
    EXPECT_FALSE(state.HasState("old"));
    EXPECT_EQ(Values(state, "a", "T"), std::vector<std::string>{"1"});
    EXPECT_EQ(Values(state, "b", "T"), std::vector<std::string>{"3"});
    EXPECT_EQ(Values(state, "c", "U"), std::vector<std::string>{"5"});
    EXPECT_FALSE(state.HasState("x", "T"));
    EXPECT_FALSE(state.HasState("late", "T"));
    // The two tags are T and U; the nameless Tag made no entry. T holds a and b, so the skipped S
    // element left nothing behind either.
    EXPECT_EQ(state.GetTags().size(), 2u);
    EXPECT_EQ(state.GetTags().at("T").size(), 2u);

    // A file that does not load changes nothing.
    EXPECT_FALSE(state.Load(m_dir.Write("bad.xml", "<Data>")));
    EXPECT_FALSE(state.Load(m_dir / "missing.xml"));
    // Neither the unclosed file nor the missing one disturbed the earlier contents, so a caller
    // can keep using the state after a false result.
    EXPECT_EQ(Values(state, "a", "T"), std::vector<std::string>{"1"});
}

// The duty to write belongs to the object built from a path alone. Copying or assigning takes over
// the path and contents but not that duty, otherwise a short-lived copy could overwrite the file.
TEST_F(GameStateTest, OnlyTheScriptConstructorWritesOnDestruction)
{
    std::string scriptPath = m_dir / "script.xml";
    {
        CGameState scripted(scriptPath); // the script constructor
        scripted.AddState("s", "1");
        {
            CGameState copy(scripted);
            EXPECT_EQ(copy.GetPath(), scriptPath);
            CGameState assigned;
            assigned = scripted;
            EXPECT_TRUE(assigned.HasState("s"));
            CGameState plain(scriptPath, CGameState::EWriteBack::Never);
        }
        // The inner block has just destroyed the copy, the assigned state and the plain one while
        // scripted is still alive. The file must therefore still be absent; it appears when the
        // outer block ends.
        EXPECT_NE(access(scriptPath.c_str(), F_OK), 0) << "a copy wrote the file";
    }
    CGameState reloaded(scriptPath, CGameState::EWriteBack::Never);
    EXPECT_TRUE(reloaded.HasState("s"));
}

// A copy must duplicate the records rather than share them. The first half changes the copy and
// checks the original; the second changes the original and checks the assigned state.
TEST_F(GameStateTest, CopiesAreIndependent)
{
    CGameState original;
    original.AddState("a", "1");
    CGameState copy(original);
    copy.GetState("a").AddValue("2");
    EXPECT_EQ(Values(original, "a"), std::vector<std::string>{"1"});
    CGameState assigned;
    assigned = original;
    original.GetState("a").AddValue("3");
    EXPECT_EQ(Values(assigned, "a"), std::vector<std::string>{"1"});
}

// GetStateShared gives joint ownership of a record. While the state holds it, changes show in
// both; after RemoveState, Load or Clear the record lives on alone.
TEST_F(GameStateTest, SharedRecordsChangeTheStateAndOutliveRemovalAndReload)
{
    CGameState state;
    state.AddState("r", "1");
    auto record = state.GetStateShared("r");
    record->AddValue("2");
    EXPECT_EQ(Values(state, "r"), (std::vector<std::string>{"1", "2"}));

    state.RemoveState("r");
    record->AddValue("3"); // detached now, still valid
    EXPECT_EQ(record->GetSize(), 3u);
    EXPECT_FALSE(state.HasState("r"));

    state.AddState("r", "x");
    auto second = state.GetStateShared("r");
    ASSERT_TRUE(state.Save(m_dir / "s.xml"));
    ASSERT_TRUE(state.Load(m_dir / "s.xml"));
    second->AddValue("y");
    // The reloaded state has a new record with the same name and value, so y went to the detached
    // one: the state has {x}, while second has {x, y}.
    EXPECT_EQ(Values(state, "r"), std::vector<std::string>{"x"});
    state.Clear();
    EXPECT_EQ(second->Get(1), "y");
    // Index 9 is beyond the two values and gives an empty text instead of failing.
    EXPECT_EQ(second->Get(9), "");

    // A state that does not exist gives an empty record that belongs to no state.
    auto none = state.GetStateShared("none");
    none->AddValue("v");
    state.GetState("none").AddValue("w");
    EXPECT_FALSE(state.HasState("none"));
    // The values v and w went into records outside the state, and a later lookup starts empty
    // again, so a placeholder does not carry values from one call to the next.
    EXPECT_EQ(state.GetState("none").GetSize(), 0u);
}

// Uses a record without a state. Comparison is case-sensitive, and RemoveValue takes out both a
// entries of {a, b, a}, so b moves from index 1 to 0.
TEST_F(GameStateTest, RecordOperations)
{
    CGameState::CGameStateRecord record;
    record.AddValue("a");
    record.AddValue("b");
    record.AddValue("a");
    EXPECT_TRUE(record.HasValue("b"));
    EXPECT_FALSE(record.HasValue("B"));
    record.RemoveValue("a");
    EXPECT_EQ(record.GetSize(), 1u);
    EXPECT_EQ(record.Get(0), "b");
}

TEST_F(GameStateTest, SaveToElementAndWriteToTheRememberedPath)
{
    // The path is written with a backslash and read back below with a slash, so both separators
    // must lead to the same file.
    std::string path = m_dir / "sub\\remembered.xml";
    CGameState state(path, CGameState::EWriteBack::Never);
    EXPECT_EQ(state.GetPath(), path);
    state.AddState("a", "<&\">", "T");
    ASSERT_TRUE(state.Write());
    CGameState back(m_dir / "sub/remembered.xml", CGameState::EWriteBack::Never);
    EXPECT_EQ(back.GetState("a", "T").Get(0), "<&\">");

    // SaveToElement puts the Data element under an element the caller supplies, so a state can be
    // part of a larger document whose root is not GameState.
    Quarnel::XMLDocument document("Player");
    state.SaveToElement(*document.GetRootElement());
    EXPECT_EQ(document.GetRootElement()->GetString(""),
              "<Player>\n    <Data>\n        <Tags>\n            <Tag Name=\"T\">\n"
              "                <State Name=\"a\" Value=\"<&\">\"/>\n"
              "            </Tag>\n        </Tags>\n    </Data>\n</Player>");

    // The blocker is an ordinary file, so a path that treats it as a folder cannot be created, and
    // Save has to report that as false.
    EXPECT_FALSE(state.Save(m_dir.Write("blocker", "") + "/x.xml"));
    EXPECT_STREQ(CGameState::DEFAULT_TAG_NAME, "Default");
}

// Nests 40000 open elements that are never closed. A reader that calls itself once per level could
// exhaust the stack here; the load must instead return false and keep the earlier contents.
TEST_F(GameStateTest, DamagedDeeplyNestedFileIsRefusedAndTheStatesKept)
{
    CGameState state;
    state.AddState("Visited", "Hall");
    std::string deep;
    for (int i = 0; i < 40000; ++i)
        deep += "<Data>";
    EXPECT_FALSE(state.Load(m_dir.Write("deep.xml", deep)));
    EXPECT_EQ(Values(state, "Visited"), std::vector<std::string>{"Hall"});
}
