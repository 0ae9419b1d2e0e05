// Profiles, preferences and the construction of the game manager.
#include "GameManagerFixture.h"

#include "Quarnel/Core/Singleton.h"
#include "Support/CurrentFolder.h"

#include <luabind/luabind.hpp>

#include <filesystem>
#include <unistd.h>

namespace {

using Quarnel::SPlayer;

// Exercises the manager directly from C++: how profile names are matched and mapped to state
// files, how preferences travel between a player's record and the program, and what a script sees
// during construction. A typical test gets a manager from Restart, changes profiles, saves, and
// lets a second Restart read the same folder back. The fake host m_host logs the calls it receives
// in order, so tests clear that log after setup and then compare it whole. Player names are
// collected in list order, which is the order the manager keeps them in.
std::vector<std::string> Names(CGameManager& manager)
{
    std::vector<std::string> names;
    for (SPlayer* player : manager.GetPlayers())
        names.push_back(player->name);
    return names;
}

TEST_F(GameManagerTest, NamesCompareExactlyExceptInGetPlayer)
{
    auto manager = Restart();
    EXPECT_TRUE(manager->AddPlayer("Ann"));
    EXPECT_TRUE(manager->AddPlayer("ann"));
    EXPECT_FALSE(manager->AddPlayer("Ann"));
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"Ann", "ann"}));
    ASSERT_NE(manager->GetPlayer("ANN"), nullptr);
    // "ANN" fits both profiles here; the one earlier in the list is returned.
    EXPECT_EQ(manager->GetPlayer("ANN")->name, "Ann");
    EXPECT_EQ(manager->GetPlayer("Bo"), nullptr);
    EXPECT_FALSE(manager->DeletePlayer("ANN"));
    EXPECT_EQ(manager->GetProfilesCount(), 2);
}

TEST_F(GameManagerTest, AddPlayerStartsEmptyAndLeavesTheCurrentPlayer)
{
    auto manager = Restart();
    ASSERT_TRUE(manager->AddPlayer("Bob"));
    manager->GetPlayer("Bob")->gameState.SetState("level", "3");
    manager->SelectPlayer("Bob", false);
    manager->SetShowCustomCursor(false);
    // Puts level = 3 on disk for Bob, so that a wrong read for the new "bob" would show up as a
    // state it should not have.
    ASSERT_TRUE(manager->SavePlayers());
    // Changed on the host alone, not through the manager, so Bob's own record is not touched and
    // the new profile's value can be traced to the application.
    m_host.fullScreen = false;

    // "bob" would find Bob's file through the case-blind reader.
    ASSERT_TRUE(manager->AddPlayer("bob"));
    // Taken from the end of the list because GetPlayer ignores case and would return Bob, who
    // comes first.
    SPlayer* added = manager->GetPlayers().back();
    EXPECT_EQ(manager->GetCurrPlayer()->name, "Bob");
    EXPECT_FALSE(added->gameState.HasState("level"));
    EXPECT_FLOAT_EQ(added->preferences.musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(added->preferences.soundVolume, 0.5f);
    EXPECT_FALSE(added->preferences.fullscreen);   // the application's mode
    EXPECT_FALSE(added->preferences.customCursor); // the current player's choice
}

// Names that differ only in case are two profiles with two files, though reads and writes
// elsewhere match names whatever their case.
TEST_F(GameManagerTest, NamesDifferingInCaseKeepTheirOwnFiles)
{
    {
        auto manager = Restart();
        ASSERT_TRUE(manager->AddPlayer("Bob"));
        manager->GetPlayer("Bob")->gameState.SetState("level", "big");
        ASSERT_TRUE(manager->SavePlayers());
        // Added only after Bob has been saved, so creating and saving the second profile must
        // leave the first one's file alone.
        ASSERT_TRUE(manager->AddPlayer("bob"));
        manager->GetPlayers().back()->gameState.SetState("level", "small");
        ASSERT_TRUE(manager->SavePlayers());
    }
    auto manager = Restart();
    ASSERT_EQ(Names(*manager), (std::vector<std::string>{"Bob", "bob"}));
    // Read by position, since GetPlayer("bob") would give the first profile both times.
    EXPECT_EQ(manager->GetPlayers()[0]->gameState.GetState("level").Get(0), "big");
    EXPECT_EQ(manager->GetPlayers()[1]->gameState.GetState("level").Get(0), "small");
}

// A profile whose own file is missing never takes the file of a listed name that differs
// only in case: it is dropped as damaged, and the other profile's file stays its own.
// Without such a profile the file is found whatever the case of its name.
TEST_F(GameManagerTest, AProfileNeverTakesTheFileOfANameDifferingInCase)
{
    {
        auto manager = Restart();
        ASSERT_TRUE(manager->AddPlayer("Bob"));
        manager->GetPlayer("Bob")->gameState.SetState("level", "big");
        ASSERT_TRUE(manager->AddPlayer("bob"));
        manager->GetPlayers().back()->gameState.SetState("level", "small");
        // Makes the profile about to lose its file the current one, so the reload also shows what
        // becomes of the current player.
        manager->SelectPlayer("Bob", true);
        ASSERT_TRUE(manager->SavePlayers());
    }
    const std::string small = TempDir::Read(StatePath("bob_state.xml"));
    // The users file still lists Bob. This needs a file system that tells case apart: elsewhere
    // the same call would delete bob_state.xml.
    std::filesystem::remove(StatePath("Bob_state.xml"));
    {
        auto manager = Restart();
        EXPECT_EQ(manager->last_players_load_result_, "profile corrupted:Bob");
        ASSERT_EQ(Names(*manager), std::vector<std::string>{"bob"});
        // Dropping the current profile at load leaves nobody current. DeletePlayer differs: it
        // moves on to the first profile left.
        EXPECT_EQ(manager->GetCurrPlayer(), nullptr);
        EXPECT_EQ(manager->GetPlayers()[0]->gameState.GetState("level").Get(0), "small");
        ASSERT_TRUE(manager->SavePlayers());
    }
    EXPECT_FALSE(std::filesystem::exists(StatePath("Bob_state.xml")));
    EXPECT_EQ(TempDir::Read(StatePath("bob_state.xml")), small);
    EXPECT_EQ(Names(*Restart()), std::vector<std::string>{"bob"});

    {
        auto manager = Restart();
        // With "bob" gone, "Bob" is the only profile that fits the file in any case, so the
        // case-blind lookup may apply after the rename below.
        ASSERT_TRUE(manager->DeletePlayer("bob"));
        ASSERT_TRUE(manager->AddPlayer("Bob"));
        manager->GetPlayer("Bob")->gameState.SetState("level", "big");
        ASSERT_TRUE(manager->SavePlayers());
    }
    std::filesystem::rename(StatePath("Bob_state.xml"), StatePath("BOB_state.xml"));
    auto manager = Restart();
    EXPECT_EQ(manager->last_players_load_result_, "");
    ASSERT_EQ(Names(*manager), std::vector<std::string>{"Bob"});
    EXPECT_EQ(manager->GetPlayers()[0]->gameState.GetState("level").Get(0), "big");
    // Saved under its own name; the file it was read from stays while it is in use.
    ASSERT_TRUE(manager->SavePlayers());
    // SavePlayers can return before the files are written, so the folder is looked at only after
    // FinishSaving.
    ASSERT_TRUE(manager->FinishSaving());
    EXPECT_TRUE(std::filesystem::exists(StatePath("Bob_state.xml")));
    EXPECT_TRUE(std::filesystem::exists(StatePath("BOB_state.xml")));
}

TEST_F(GameManagerTest, SelectingAPlayerAppliesItsPreferencesInOrder)
{
    auto manager = Restart();
    ASSERT_TRUE(manager->AddPlayer("Ann"));
    SPlayer* ann = manager->GetPlayer("Ann");
    // The order is music volume, sound volume, full screen, custom cursor. All four differ from
    // the defaults of 0.5, 0.5, true and true.
    ann->preferences = {0.25f, 0.75f, false, false};
    m_host.fullScreenForced = true;
    m_host.calls.clear();

    // The result is false although the selection works, so it says nothing about success;
    // GetCurrPlayer does.
    EXPECT_FALSE(SetCurrPlayer(*manager, "Ann"));
    EXPECT_EQ(manager->GetCurrPlayer(), ann);
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"SetMusicVolume 0.250000", "SetSoundVolume 0.750000",
                                                      "SetFullScreen 0", "SetCursorMode 3"}));
    // The refused windowed mode is what the profile keeps.
    EXPECT_TRUE(ann->preferences.fullscreen);

    m_host.calls.clear();
    EXPECT_FALSE(SetCurrPlayer(*manager, ""));
    EXPECT_EQ(manager->GetCurrPlayer(), nullptr);
    EXPECT_TRUE(m_host.calls.empty());
}

TEST_F(GameManagerTest, DeletingTheCurrentPlayerSelectsTheFirstOneLeft)
{
    auto manager = Restart();
    for (const char* name : {"Ann", "Bo", "Cy"})
        ASSERT_TRUE(manager->AddPlayer(name));
    // Differs from the default 0.5, so finding 0.125 in the host after the deletion proves that
    // Ann's preferences were applied and not the defaults.
    manager->GetPlayer("Ann")->preferences.musicVolume = 0.125f;
    ASSERT_TRUE(manager->SavePlayers());
    manager->SelectPlayer("Cy", false);
    // Taken before the deletion, to check that a pointer held by a caller still reads afterwards.
    SPlayer* cy = manager->GetCurrPlayer();

    EXPECT_TRUE(manager->DeletePlayer("Cy"));
    // No SavePlayers comes in between: the deletion itself removes the state file.
    EXPECT_FALSE(std::ifstream(StatePath("Cy_state.xml")).good());
    EXPECT_EQ(cy->name, "Cy"); // the record outlives its profile
    ASSERT_NE(manager->GetCurrPlayer(), nullptr);
    EXPECT_EQ(manager->GetCurrPlayer()->name, "Ann");
    EXPECT_FLOAT_EQ(m_host.musicVolume, 0.125f);

    EXPECT_TRUE(manager->DeletePlayer("Bo")); // not current: the current one stays
    EXPECT_EQ(manager->GetCurrPlayer()->name, "Ann");
    EXPECT_TRUE(manager->DeletePlayer("Ann")); // the last one
    EXPECT_EQ(manager->GetCurrPlayer(), nullptr);
    EXPECT_EQ(manager->GetProfilesCount(), 0);
    EXPECT_FALSE(manager->DeletePlayer("Ann"));
}

TEST_F(GameManagerTest, PreferencesWithoutAPlayerAreTheDefaults)
{
    auto manager = Restart();
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(manager->GetSoundVolume(), 0.5f);
    EXPECT_TRUE(manager->GetFullScreen());
    EXPECT_TRUE(manager->GetShowCustomCursor());

    m_host.calls.clear();
    manager->SetMusicVolume(0.3f);
    manager->SetFullScreen(false);
    manager->SetShowCustomCursor(false);
    // SetFullScreen makes two host calls, first Windowed with the opposite value and then the mode
    // itself. Selecting a player makes only the second.
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"SetMusicVolume 0.300000", "Windowed 1", "SetFullScreen 0",
                                                      "SetCursorMode 3"}));
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.5f); // nobody keeps them
}

TEST_F(GameManagerTest, SettersReachTheProgramAndKeepTheValueAsGiven)
{
    auto manager = Restart();
    ASSERT_TRUE(manager->AddPlayer("Ann"));
    manager->SelectPlayer("Ann", false);
    m_host.fullScreenForced = true;
    m_host.calls.clear();

    manager->SetMusicVolume(1.5f);
    manager->SetSoundVolume(-0.5f);
    EXPECT_FLOAT_EQ(m_host.musicVolume, 1.0f); // the audio manager clamps
    EXPECT_FLOAT_EQ(m_host.soundVolume, 0.0f);
    // The record keeps 1.5 while the host plays at 1.0. The call list at the end shows the
    // unclamped number being passed on, so the limit is applied past the manager.
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 1.5f);
    EXPECT_FLOAT_EQ(manager->GetSoundVolume(), -0.5f);

    manager->SetFullScreen(false); // refused by the application, yet recorded
    EXPECT_TRUE(m_host.fullScreen);
    // Unlike selecting a player, where the refused mode is written back as true, the setter leaves
    // the requested false in the record.
    EXPECT_FALSE(manager->GetFullScreen());
    manager->SetFullScreen(true);
    EXPECT_TRUE(manager->GetFullScreen());

    manager->SetShowCustomCursor(false);
    EXPECT_FALSE(manager->GetShowCustomCursor());
    manager->SetShowCustomCursor(true);
    EXPECT_TRUE(manager->GetShowCustomCursor());
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"SetMusicVolume 1.500000", "SetSoundVolume -0.500000",
                                                      "Windowed 1", "SetFullScreen 0", "Windowed 0", "SetFullScreen 1",
                                                      "SetCursorMode 3", "SetCursorMode 1"}));
}

// GameInit.lua runs inside the constructor; asking for the manager there gives the one
// being built instead of starting a second.
TEST_F(GameManagerTest, GetGameManagerInsideGameInitGivesTheManagerBeingBuilt)
{
    // The script stores both values in globals, because they can only be compared once the
    // constructor has returned.
    m_dir.Write("game/data/Scripts/GameInit.lua", "FromGet = GetGameManager()\nGMAtInit = GM\n");
    bool singletonBefore;
    std::unique_ptr<CGameManager> manager;
    {
        // The constructor looks for GameInit.lua relative to the current folder, so the folder has
        // to be switched before the manager is built.
        ScopedCurrentFolder here(m_dir / "game");
        // Remembered instead of assumed false, since an earlier test in the same process may
        // already have created the singleton. What counts is that building this manager does not
        // change the answer.
        singletonBefore = Quarnel::CSingleton<CGameManager>::Exists();
        manager = std::make_unique<CGameManager>(&m_host);
    }

    lua_State* L = ScriptHost::Instance().GetLuaState();
    luabind::object fromGet = luabind::globals(L)["FromGet"];
    luabind::object atInit = luabind::globals(L)["GMAtInit"];
    EXPECT_EQ(luabind::object_cast<CGameManager*>(fromGet), manager.get());
    EXPECT_EQ(luabind::object_cast<CGameManager*>(atInit), manager.get());
    EXPECT_EQ(Quarnel::CSingleton<CGameManager>::Exists(), singletonBefore);
    ScriptHost::Instance().DoString("FromGet = nil GMAtInit = nil");
}

} // namespace
