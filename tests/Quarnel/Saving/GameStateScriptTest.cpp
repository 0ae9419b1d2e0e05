// The game state and its records as scripts see them.
#include "Quarnel/Saving/GameState.h"

#include "SavingScriptTest.h"
#include "Support/FixtureHandle.h"

#include <unistd.h>

using Quarnel::CGameState;

namespace {

using Values = std::vector<std::string>;

// Reads the result through C++, so a script's change is checked independently of the Lua bindings.
// A missing state gives an empty list instead of a failure, so a match with a non-empty list also
// proves that the state exists under that tag.
Values ValuesOf(CGameState& state, const std::string& name, const std::string& tag = "Default")
{
    return state.GetState(name, tag).GetValues();
}

// F_OK asks for presence alone, not for read access or content, which is enough to show whether a
// write took place.
bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// Keeps one default-built state as a fixture member and exposes it as a global. The member has no
// path, so its contents reach a file just through an explicit Save, and the tests can check it
// from both Lua and C++.
class GameStateScriptTest : public SavingScriptTest
{
protected:
    void SetUp() override
    {
        // The base goes first because it installs the script modules and creates the table T; the
        // handle is put into a host that is already set up.
        SavingScriptTest::SetUp();
        Host().SetGlobal("state", FixtureHandle(&m_state));
    }

    void TearDown() override
    {
        // The global is replaced while m_state is still alive. The member dies with the fixture,
        // so a handle left in the global would refer to a destroyed object.
        Host().SetGlobal("state", luabind::object());
        SavingScriptTest::TearDown();
    }

    // A state the engine owns, lent to the scripts as the global "state".
    CGameState m_state;
};

// Follows a script-made state through its life: the constructor reads the file, AddState changes
// memory, and the finaliser writes. The file is therefore compared at two moments, before and
// after the collection.
TEST_F(GameStateScriptTest, ScriptMadeStateReadsItsFileAndWritesItWhenCollected)
{
    std::string path = m_dir / "Saves/progress.xml";
    {
        // Never keeps the seed's destructor out of the picture, so the file's first content comes
        // from the explicit Write below.
        CGameState seed(path, CGameState::EWriteBack::Never);
        seed.AddState("Visited", "Hall", "Scenes");
        ASSERT_TRUE(seed.Write());
    }
    // The raw text is kept so that the next check can show that AddState alone leaves the file
    // untouched.
    std::string before = TempDir::Read(path);
    ASSERT_TRUE(Host().DoString("T.progress = CGameState(" + Quoted(path) +
                                ")\n"
                                "assert(T.progress:HasState('Visited', 'Scenes'))\n"
                                "assert(T.progress:GetPath() == " +
                                Quoted(path) +
                                ")\n"
                                "T.progress:AddState('Found', 'Key')"));
    EXPECT_EQ(TempDir::Read(path), before) << "written before the object went";
    // T held the one reference. Clearing it makes the object collectable, and the full collection
    // inside Collect runs its finaliser, which writes the file before the next line reads it.
    ASSERT_TRUE(Collect("T.progress = nil"));

    // Reading with Never means that this check cannot write the file again when it goes out of
    // scope.
    CGameState reread(path, CGameState::EWriteBack::Never);
    EXPECT_EQ(ValuesOf(reread, "Visited", "Scenes"), Values{"Hall"});
    EXPECT_EQ(ValuesOf(reread, "Found"), Values{"Key"});

    // A state made for a file that is not there yet starts empty and creates it, folders too.
    std::string fresh = m_dir / "New/Folder/fresh.xml";
    ASSERT_TRUE(Collect("local s = CGameState(" + Quoted(fresh) +
                        ")\n"
                        "assert(not s:HasState('Found'))\n"
                        "s:SetState('Chapter', '2')"));
    CGameState created(fresh, CGameState::EWriteBack::Never);
    // The local s was unreachable once its chunk ended, so the collection in Collect finalised it.
    // Finding Chapter here proves that the file and both folders were created by that write.
    EXPECT_EQ(ValuesOf(created, "Chapter"), Values{"2"});
    EXPECT_TRUE(ErrorRows().empty());
}

// Covers both moments at which a write could slip in: the collection of the Lua handle and the
// destruction of the C++ object at the end of the block.
TEST_F(GameStateScriptTest, EngineOwnedStateLentToScriptsNeverWritesOnItsOwn)
{
    std::string path = m_dir / "lent.xml";
    {
        CGameState lent(path, CGameState::EWriteBack::Never);
        Host().SetGlobal("lent", FixtureHandle(&lent));
        ASSERT_TRUE(Host().DoString("lent:AddState('a', '1')"));
        // The global has to go before lent leaves its scope, and the collection must follow while
        // lent still exists, so that the handle is finalised against a living object.
        Host().SetGlobal("lent", luabind::object());
        // An empty chunk does nothing itself; the call is made for the full collection that
        // follows it.
        ASSERT_TRUE(Collect(""));
    }
    EXPECT_FALSE(Exists(path));
}

// Runs the operations with and without a tag on one state, then checks them from C++, from Lua and
// across a save and load. The steps build on each other: the copy must be saved before the Clear
// calls, since the later Load restores from it.
TEST_F(GameStateScriptTest, OperationsWithAndWithoutTagFromLua)
{
    ASSERT_TRUE(Host().DoString("state:AddState('Found', 'Key')\n"
                                "state:AddState('Found', 'Lamp')\n"
                                "state:AddState('Found', 'Coin', 'Bonus')\n"
                                "state:SetState('Chapter', '1')\n"
                                "state:SetState('Chapter', '2')\n"
                                "state:SetState('Mode', 'hard', 'Options')\n"
                                "state:AddState('Gone', 'x')\n"
                                "state:AddState('Gone', 'x')\n"
                                "state:RemoveStateValue('Gone', 'x')\n"
                                "state:AddState('Drop', 'y', 'Bonus')\n"
                                "state:RemoveState('Drop', 'Bonus')\n"
                                "state:RemoveStateValue('Missing', 'x')\n"
                                "state:RemoveStateValue('Coin', 'nope', 'Bonus')"));
    EXPECT_EQ(ValuesOf(m_state, "Found"), (Values{"Key", "Lamp"}));
    // Coin went to the Bonus tag, so Found exists twice with separate values: Key and Lamp under
    // Default, Coin under Bonus. Coin is a value there, not a state name, so the last removal in
    // the chunk finds no state and changes nothing.
    EXPECT_EQ(ValuesOf(m_state, "Found", "Bonus"), Values{"Coin"});
    EXPECT_EQ(ValuesOf(m_state, "Chapter"), Values{"2"});
    EXPECT_EQ(ValuesOf(m_state, "Mode", "Options"), Values{"hard"});
    // Gone received x twice. One RemoveStateValue call takes out both equal values, and the
    // record, now empty, disappears from the state as well.
    EXPECT_FALSE(m_state.HasState("Gone"));
    EXPECT_FALSE(m_state.HasState("Drop", "Bonus"));

    // Eval passes results through tostring, so booleans and numbers are compared here as text,
    // such as "true" and "2".
    EXPECT_EQ(Eval("state:HasState('Found')"), "true");
    EXPECT_EQ(Eval("state:HasState('Found', 'Bonus')"), "true");
    // Mode was set under Options. A call without a tag looks in Default and does not search the
    // other tags.
    EXPECT_EQ(Eval("state:HasState('Mode')"), "false");
    EXPECT_EQ(Eval("state:GetState('Found'):GetSize()"), "2");
    // Indexes start at 0 as in C++, not at 1 as in Lua tables, so index 1 is the second value,
    // Lamp.
    EXPECT_EQ(Eval("state:GetState('Found'):Get(1)"), "Lamp");
    EXPECT_EQ(Eval("state:GetState('Found', 'Bonus'):Get(0)"), "Coin");
    EXPECT_EQ(Eval("state:GetState('Found'):HasValue('Key')"), "true");
    EXPECT_EQ(Eval("state:GetState('Found'):HasValue('key')"), "false");
    EXPECT_EQ(Eval("state:GetPath()"), "");

    // Save writes elsewhere and keeps the remembered path; Load replaces everything.
    std::string saved = m_dir / "copy.xml";
    EXPECT_EQ(Eval("state:Save(" + Quoted(saved) + ")"), "true");
    EXPECT_EQ(Eval("state:GetPath()"), "");
    // Clear with a tag empties that tag but keeps its entry, which is why the count stays 1
    // although Found is gone from it.
    ASSERT_TRUE(Host().DoString("state:Clear('Bonus')"));
    EXPECT_FALSE(m_state.HasState("Found", "Bonus"));
    EXPECT_EQ(m_state.GetTags().count("Bonus"), 1u);
    // Without an argument Clear drops the whole set of tags. Here a missing tag means everything,
    // unlike in the other calls, where it means Default.
    ASSERT_TRUE(Host().DoString("state:Clear()"));
    EXPECT_TRUE(m_state.GetTags().empty());
    EXPECT_EQ(Eval("state:Load(" + Quoted(m_dir / "missing.xml") + ")"), "false");
    EXPECT_EQ(Eval("state:Load(" + Quoted(saved) + ")"), "true");
    EXPECT_EQ(ValuesOf(m_state, "Found"), (Values{"Key", "Lamp"}));
    EXPECT_EQ(ValuesOf(m_state, "Mode", "Options"), Values{"hard"});
    // The same failing load is repeated on a filled state, because the earlier one ran on an empty
    // state and could not show that contents survive.
    EXPECT_EQ(Eval("state:Load(" + Quoted(m_dir / "missing.xml") + ")"), "false");
    EXPECT_EQ(ValuesOf(m_state, "Found"), (Values{"Key", "Lamp"})) << "a failed load changed the state";
    // A failed Load is reported by its return value alone, so the two missing files leave no error
    // row.
    EXPECT_TRUE(ErrorRows().empty());
}

// SetState expects a single value. With a and b present it logs an assertion, carries on and
// overwrites index 0, so {a, b} becomes {c, b} and the chunk still succeeds.
TEST_F(GameStateScriptTest, SetStateOnSeveralValuesFromLuaLogsAndReplacesTheFirst)
{
    ASSERT_TRUE(Host().DoString("state:AddState('Pair', 'a')\n"
                                "state:AddState('Pair', 'b')\n"
                                "state:SetState('Pair', 'c')"));
    EXPECT_EQ(ValuesOf(m_state, "Pair"), (Values{"c", "b"}));
    std::vector<std::string> rows = ErrorRows();
    // ASSERT stops the test when no row exists, so rows[0] below is never read from an empty list.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].find("Assertion failed: (rec.GetSize() == 1)<br>"), std::string::npos) << rows[0];
}

// Walks a record through the ways it can lose its state: removal, reload and the end of the state
// itself. In each case the script's reference must keep the record usable, and later changes to it
// must not reach the state.
TEST_F(GameStateScriptTest, RecordsAreTheStatesOwnAndOutliveRemovalAndReload)
{
    m_state.AddState("Found", "Key");
    m_state.AddState("Kept", "1");
    std::string file = m_dir / "other.xml";
    {
        CGameState other;
        other.AddState("Loaded", "yes");
        ASSERT_TRUE(other.Save(file));
    }
    // Changes through a record change the state.
    ASSERT_TRUE(Host().DoString("T.found = state:GetState('Found')\n"
                                "T.found:AddValue('Lamp')\n"
                                "T.kept = state:GetState('Kept')"));
    EXPECT_EQ(ValuesOf(m_state, "Found"), (Values{"Key", "Lamp"}));

    // Collect is used instead of a plain DoString so that a full collection runs while T.found
    // still refers to the removed record.
    ASSERT_TRUE(Collect("state:RemoveState('Found')"));
    EXPECT_FALSE(m_state.HasState("Found"));
    EXPECT_EQ(Eval("T.found:GetSize()"), "2");
    EXPECT_EQ(Eval("T.found:Get(1)"), "Lamp");
    ASSERT_TRUE(Host().DoString("T.found:AddValue('Coin')"));
    EXPECT_FALSE(m_state.HasState("Found")) << "a detached record came back";

    ASSERT_TRUE(Collect("assert(state:Load(" + Quoted(file) + "))"));
    EXPECT_FALSE(m_state.HasState("Kept"));
    // Load replaced the state's records, but T.kept still holds the earlier one with its value 1.
    // Adding 2 to it afterwards does not bring Kept back.
    EXPECT_EQ(Eval("T.kept:Get(0)"), "1");
    EXPECT_EQ(Eval("T.kept:HasValue('1')"), "true");
    ASSERT_TRUE(Host().DoString("T.kept:AddValue('2')"));
    EXPECT_FALSE(m_state.HasState("Kept"));
    EXPECT_EQ(ValuesOf(m_state, "Loaded"), Values{"yes"});

    // A record the engine's state no longer has, kept while the state itself goes.
    ASSERT_TRUE(Collect("local s = CGameState(" + Quoted(m_dir / "gone.xml") +
                        ")\n"
                        "s:AddState('Last', 'one')\n"
                        "T.last = s:GetState('Last')"));
    // The local state was finalised by Collect, yet T.last still reaches the record and reads its
    // value, so a record does not depend on the life of its state.
    EXPECT_EQ(Eval("T.last:Get(0)"), "one");

    // A state that does not exist gives an empty record that belongs to no state.
    ASSERT_TRUE(Host().DoString("local r = state:GetState('Nothing')\n"
                                "assert(r:GetSize() == 0 and r:Get(0) == '')\n"
                                "r:AddValue('v')\n"
                                "assert(state:GetState('Nothing'):GetSize() == 0)"));
    EXPECT_FALSE(m_state.HasState("Nothing"));
    EXPECT_TRUE(ErrorRows().empty());
}

TEST_F(GameStateScriptTest, RecordMadeByAScriptAndItsIndexes)
{
    ASSERT_TRUE(Host().DoString("T.r = CGameStateRecord()\n"
                                "T.r:AddValue('a')\n"
                                "T.r:AddValue('b')\n"
                                "T.r:AddValue('a')"));
    // Adding a twice keeps both, so the size counts entries, not distinct values.
    EXPECT_EQ(Eval("T.r:GetSize()"), "3");
    // The index is Lua source text, so expressions such as 2^32 are worked out by Lua and reach
    // Get as numbers. The value is the expected text, empty for an index outside the record.
    struct IndexCase
    {
        const char* name;
        const char* index;
        const char* value;
    };
    // The record is {a, b, a}. Index 1.5 drops its fraction and gives b, but -0.5 must not be cut
    // to 0, which would give a. Likewise 2^32 must not wrap to 0 in a 32-bit integer. The range
    // therefore has to be judged on the number before it is narrowed.
    const IndexCase kCases[] = {
        {"first", "0", "a"},
        {"last", "2", "a"},
        {"fraction", "1.5", "b"},
        {"at the end", "3", ""},
        {"negative", "-1", ""},
        {"just below zero", "-0.5", ""},
        {"beyond 32 bits", "2^32", ""},
        {"beyond 64 bits", "2^70", ""},
        {"infinite", "math.huge", ""},
        {"not a number", "0/0", ""},
    };
    for (const IndexCase& c : kCases)
        EXPECT_EQ(Eval(std::string("T.r:Get(") + c.index + ")"), c.value) << c.name;
    // Removing values is for the engine only.
    EXPECT_EQ(Eval("T.r.RemoveValue"), "nil");
    // Out-of-range indexes give an empty text and are not script errors.
    EXPECT_TRUE(ErrorRows().empty());
}

TEST_F(GameStateScriptTest, DefaultTagNameIsTheTagOfTheTaglessForms)
{
    EXPECT_EQ(Eval("DEFAULT_TAG_NAME"), "Default");
    EXPECT_EQ(Eval("type(DEFAULT_TAG_NAME)"), "string");
    // Each state is written with one form and read with the other: a without a tag, b with the
    // constant. Both reads succeed only if the two forms mean the same tag.
    ASSERT_TRUE(Host().DoString("state:AddState('a', '1')\n"
                                "state:SetState('b', '2', DEFAULT_TAG_NAME)"));
    EXPECT_EQ(ValuesOf(m_state, "a", "Default"), Values{"1"});
    EXPECT_EQ(Eval("state:HasState('a', DEFAULT_TAG_NAME)"), "true");
    EXPECT_EQ(Eval("state:GetState('b'):Get(0)"), "2");
    ASSERT_TRUE(Host().DoString("state:RemoveState('a', DEFAULT_TAG_NAME)\n"
                                "state:RemoveStateValue('b', '2')"));
    // Both states are gone but the tag stays as an empty entry; at would throw if the tag itself
    // had been removed.
    EXPECT_EQ(m_state.GetTags().at("Default").size(), 0u);
}

// Runs chunks whose arguments do not fit the bindings. Each must fail, add one error row and leave
// the state, the record and the disk as they were.
TEST_F(GameStateScriptTest, WrongArgumentsAreLuaErrors)
{
    m_state.AddState("Found", "Key");
    ASSERT_TRUE(Host().DoString("T.r = state:GetState('Found')"));
    // The global saves quoting the path in the chunks, and the end of the test uses the same path
    // to see whether a state was made for it.
    Host().SetGlobal("wrongPath", m_dir / "wrong.xml");
    struct WrongCase
    {
        const char* name;
        const char* chunk;
    };
    // The bindings are stricter than Lua's own conversions: numbers are refused where text is
    // expected, and the text '0' is refused as an index. The dot call passes 'a' as the object
    // itself, so it fails on the type of self.
    const WrongCase kCases[] = {
        {"constructor without path", "CGameState()"},
        {"constructor with a number", "CGameState(5)"},
        {"constructor with a table", "CGameState({})"},
        {"constructor with two paths", "CGameState(wrongPath, wrongPath)"},
        {"constructor with a write-back flag", "CGameState(wrongPath, true)"},
        {"record constructor with an argument", "CGameStateRecord('x')"},
        {"numbers for texts", "state:AddState(1, 2)"},
        {"tag of the wrong type", "state:AddState('a', 'b', 3)"},
        {"too few arguments", "state:SetState('a')"},
        {"too many arguments", "state:HasState('a', 'b', 'c')"},
        {"nil name", "state:GetState(nil)"},
        {"table name", "state:RemoveState({})"},
        {"bool path", "state:Load(true)"},
        {"no path", "state:Save()"},
        {"number tag to clear", "state:Clear(1)"},
        {"nil self", "CGameState.AddState(nil, 'a', 'b')"},
        {"record as self", "CGameState.AddState(T.r, 'a', 'b')"},
        {"dot instead of colon", "state.HasState('a')"},
        {"state as record self", "CGameStateRecord.GetSize(state)"},
        {"text index", "T.r:Get('0')"},
        {"number value", "T.r:AddValue(7)"},
        {"nil value", "T.r:HasValue()"},
        {"no script constructor for players", "SPlayer()"},
    };
    for (const WrongCase& c : kCases) {
        // The count is taken anew for each chunk, so a case that logs nothing or logs twice is
        // reported under its own name.
        size_t rowsBefore = ErrorRows().size();
        EXPECT_FALSE(Host().DoString(c.chunk)) << c.name;
        EXPECT_EQ(ErrorRows().size(), rowsBefore + 1) << c.name;
    }
    // Nothing was changed or made, and the host goes on.
    EXPECT_EQ(ValuesOf(m_state, "Found"), Values{"Key"});
    EXPECT_EQ(m_state.GetTags().size(), 1u);
    EXPECT_EQ(Eval("T.r:GetSize()"), "1");
    // Had one of the constructor calls succeeded, its object would write wrong.xml when finalised.
    // The collection forces that moment before the file is looked for.
    ASSERT_TRUE(Collect("wrongPath = nil"));
    EXPECT_FALSE(Exists(m_dir / "wrong.xml"));
}

} // namespace
