// The player record as scripts see it: its name and its own game state.
#include "Quarnel/Saving/Player.h"

#include "SavingScriptTest.h"
#include "Support/FixtureHandle.h"

#include <memory>

using Quarnel::CGameState;
using Quarnel::SPlayer;

namespace {

// Gives the tests a player whose state is read from a seeded file, and keeps that file's text so
// that an unwanted write can be noticed.
class PlayerScriptTest : public SavingScriptTest
{
protected:
    void SetUp() override
    {
        SavingScriptTest::SetUp();
        m_statePath = m_dir / "Anna_state.xml";
        CGameState seed;
        seed.AddState("Visited", "Hall");
        ASSERT_TRUE(seed.Save(m_statePath));
        m_seeded = TempDir::Read(m_statePath);
        // The player comes after the seed is saved, because its state takes Visited from that
        // file.
        m_player = std::make_unique<SPlayer>("Anna", m_statePath);
        Host().SetGlobal("player", FixtureHandle(m_player.get()));
    }

    void TearDown() override
    {
        // The handle is replaced before the fixture's members are destroyed, since the player it
        // refers to is owned by m_player.
        Host().SetGlobal("player", luabind::object());
        SavingScriptTest::TearDown();
    }

    std::string m_statePath;
    std::string m_seeded;
    std::unique_ptr<SPlayer> m_player;
};

TEST_F(PlayerScriptTest, NameReadsAndWrites)
{
    EXPECT_EQ(Eval("player.name"), "Anna");
    ASSERT_TRUE(Host().DoString("player.name = 'Bert'"));
    EXPECT_EQ(m_player->name, "Bert");
    // Number and nil are refused rather than converted; each attempt adds one error row and leaves
    // Bert in place.
    EXPECT_FALSE(Host().DoString("player.name = 5"));
    EXPECT_FALSE(Host().DoString("player.name = nil"));
    EXPECT_EQ(m_player->name, "Bert");
    EXPECT_EQ(ErrorRows().size(), 2u);
}

TEST_F(PlayerScriptTest, GameStateReadIsTheRecordsOwn)
{
    EXPECT_EQ(Eval("player.gameState:HasState('Visited')"), "true");
    // Both reads of gameState reach the same state: Key is added through a local and Lamp through
    // a fresh read. The collection then drops the script's handles while the player lives on.
    ASSERT_TRUE(Collect("local gs = player.gameState\n"
                        "gs:AddState('Found', 'Key')\n"
                        "player.gameState:GetState('Found'):AddValue('Lamp')"));
    EXPECT_EQ(m_player->gameState.GetState("Found").GetValues(), (std::vector<std::string>{"Key", "Lamp"}));
    // The record's state never writes its file, not even after a script held it.
    m_player.reset();
    // Key and Lamp existed in memory, yet the file still has its seeded text after the player's
    // end.
    EXPECT_EQ(TempDir::Read(m_statePath), m_seeded);
    EXPECT_TRUE(ErrorRows().empty());
}

// Assignment copies contents and path at that moment. Later is added to the script's state
// afterwards, so it reaches the file but not the player's copy.
TEST_F(PlayerScriptTest, GameStateWriteCopiesWithoutTheDutyToWrite)
{
    std::string otherPath = m_dir / "other.xml";
    ASSERT_TRUE(Collect("local other = CGameState(" + Quoted(otherPath) +
                        ")\n"
                        "other:AddState('Chapter', '3')\n"
                        "player.gameState = other\n"
                        "other:AddState('Later', 'x')"));
    CGameState& state = m_player->gameState;
    EXPECT_EQ(state.GetPath(), otherPath);
    EXPECT_FALSE(state.HasState("Visited"));
    EXPECT_EQ(state.GetState("Chapter").GetValues(), std::vector<std::string>{"3"});
    EXPECT_FALSE(state.HasState("Later")) << "the copy shares the script's records";
    // The script's own state wrote its file when collected; the record's copy does not.
    CGameState written(otherPath, CGameState::EWriteBack::Never);
    EXPECT_TRUE(written.HasState("Later"));
    // This change is made after the script's state was collected, so if it reached the file, the
    // player's copy must have written it.
    state.AddState("OnlyInRecord", "1");
    m_player.reset();
    CGameState after(otherPath, CGameState::EWriteBack::Never);
    EXPECT_FALSE(after.HasState("OnlyInRecord"));

    EXPECT_TRUE(ErrorRows().empty());
}

// A refused assignment must leave the existing state whole, so Visited is still there after both
// errors.
TEST_F(PlayerScriptTest, GameStateWriteOfAnotherTypeIsALuaError)
{
    EXPECT_FALSE(Host().DoString("player.gameState = 5"));
    EXPECT_FALSE(Host().DoString("player.gameState = CGameStateRecord()"));
    EXPECT_EQ(ErrorRows().size(), 2u);
    EXPECT_TRUE(m_player->gameState.HasState("Visited"));
}

} // namespace
