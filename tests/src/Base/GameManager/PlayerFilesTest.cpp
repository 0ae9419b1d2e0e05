// The users file and the players' state files: what survives a restart, what an edit or
// damage costs, names that are not file names, failed writes and a kill while saving.
#include "GameManagerFixture.h"

#include "Quarnel/Core/AtomicFile.h"
#include "Support/EndedProcess.h"
#include "Support/KilledWrite.h"
#include "src/Base/GameManager/PlayerFiles.h"

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Quarnel::SPlayer;

// Known profiles are saved into a temporary folder, their files are damaged, removed, blocked or
// cut off in mid-write, and a fresh manager from Restart shows what is left. SaveTwoPlayers lays
// down the starting point, with names and values that strain both XML and file names, and
// SetAsideFiles lists what loading renamed to .corrupt. Write failures come from a hook in the
// file writer, and kills from a child process working on the same folder.
const std::string kAnn = "Ann & <\"Bo\">";
const std::string kZoe = "Zo\xC3\xAB";
const std::string kAnnFile = kAnn + "_state.xml";
const std::string kZoeFile = kZoe + "_state.xml";
// XML readers turn a raw line break or tab inside an attribute into a space, so this value
// survives only if the writer escapes those characters as well as the quotes and markup.
const std::string kTrickyValue = "a & b < c \"d\" 'e' \xC3\xA9  two  spaces\nline\ttab";

std::vector<std::string> Names(CGameManager& manager)
{
    std::vector<std::string> names;
    for (SPlayer* player : manager.GetPlayers())
        names.push_back(player->name);
    return names;
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}


void Replace(const std::string& path, const std::string& from, const std::string& to)
{
    std::string text = TempDir::Read(path);
    size_t at = text.find(from);
    // Without this check a pattern that no longer occurs would leave the file whole and the case
    // would test nothing. The assertion leaves this helper alone, not the calling test.
    ASSERT_NE(at, std::string::npos) << from << " in " << path;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary) << text;
}

class PlayerFilesTest : public GameManagerTest
{
protected:
    void TearDown() override
    {
        // A test that ended early would leave its hook installed, holding references to locals
        // that are gone.
        Quarnel::SetFileWriteHookForTesting(nullptr);
        GameManagerTest::TearDown();
    }

    // Two profiles with tricky names and values; Zoë is current.
    void SaveTwoPlayers()
    {
        auto manager = Restart();
        ASSERT_TRUE(manager->AddPlayer(kAnn));
        ASSERT_TRUE(manager->AddPlayer(kZoe));
        SPlayer* ann = manager->GetPlayer(kAnn);
        ann->gameState.SetState("note", kTrickyValue);
        // Two values go under one name and must come back in the order they were added.
        ann->gameState.AddState("found", "key", "Level1");
        ann->gameState.AddState("found", "lamp", "Level1");
        ann->preferences = {0.25f, 0.75f, false, false};
        manager->GetPlayer(kZoe)->gameState.SetState("level", "2");
        manager->SelectPlayer(kZoe, false);
        ASSERT_TRUE(manager->SavePlayers());
    }

    std::vector<std::string> SetAsideFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir / "data"))
            if (entry.path().extension() == ".corrupt")
                names.push_back(entry.path().filename().string());
        // The directory iterator gives no particular order, so the names are sorted before they
        // are compared. Capitals come before small letters in byte order, which puts users.xml
        // last.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Every entry of the data folder, sorted.
    std::vector<std::string> DataFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir / "data"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The Warning row naming a file set aside.
    static std::string SetAsideRow(const std::string& copy)
    {
        return CGameLog::HtmlText("was set aside as {}", {copy});
    }
};

// One row of the restart test: the damage done to a healthy save and everything the next manager
// must then show. The rows are independent, as the save is made anew for each.
struct PersistenceCase
{
    const char* name;
    // Runs between the save and the restart and touches files alone, since no manager is alive at
    // that point.
    std::function<void(PlayerFilesTest&)> damage;
    // The expected load result: empty when nothing is reported, otherwise one text for the whole
    // list or one that ends in the name of the lost player.
    std::string result;
    std::vector<std::string> players;
    std::string current; // "" for nobody
    std::vector<std::string> setAside;
};

TEST_F(PlayerFilesTest, WhatARestartKeeps)
{
    auto users = [this](PlayerFilesTest&) { return UsersPath(); };
    auto state = [this](PlayerFilesTest&, const std::string& file) { return StatePath(file); };
    const std::vector<std::string> both = {kAnn, kZoe};
    // In byte order, as SetAsideFiles gives them.
    const std::vector<std::string> allSetAside = {kAnnFile + ".corrupt", kZoeFile + ".corrupt", "users.xml.corrupt"};
    const PersistenceCase cases[] = {
        {"untouched", [](PlayerFilesTest&) {}, "", both, kZoe, {}},
        {"one character of a name in the profiles list",
         [&](PlayerFilesTest& t) { Replace(users(t), "Name=\"Zo", "Name=\"Xo"); },
         "profiles list corrupted",
         {},
         "",
         allSetAside},
        {"one character of the current player",
         [&](PlayerFilesTest& t) { Replace(users(t), "CurrentPlayer=\"Zo", "CurrentPlayer=\"zo"); },
         "profiles list corrupted",
         {},
         "",
         allSetAside},
        {"users file cut short",
         [&](PlayerFilesTest& t) {
             std::string text = TempDir::Read(users(t));
             std::ofstream(users(t), std::ios::binary) << text.substr(0, text.size() / 2);
         },
         "profiles list corrupted",
         {},
         "",
         allSetAside},
        {"one character of one player's data",
         [&](PlayerFilesTest& t) { Replace(state(t, kAnnFile), "Value=\"lamp\"", "Value=\"lamb\""); },
         "profile corrupted:" + kAnn,
         {kZoe},
         kZoe,
         {kAnnFile + ".corrupt"}},
        {"a state file without its checksum value",
         [&](PlayerFilesTest& t) {
             std::string path = state(t, kAnnFile);
             std::string text =
                 std::regex_replace(TempDir::Read(path), std::regex("<Checksum Value=\"-?[0-9]+\""), "<Checksum");
             std::ofstream(path, std::ios::binary) << text;
         },
         "profile corrupted:" + kAnn,
         {kZoe},
         kZoe,
         {kAnnFile + ".corrupt"}},
        {"the current player's file damaged",
         [&](PlayerFilesTest& t) { Replace(state(t, kZoeFile), "Value=\"2\"", "Value=\"3\""); },
         "profile corrupted:" + kZoe,
         {kAnn},
         "",
         {kZoeFile + ".corrupt"}},
        {"a state file missing",
         [&](PlayerFilesTest& t) { fs::remove(state(t, kAnnFile)); },
         "profile corrupted:" + kAnn,
         {kZoe},
         kZoe,
         {}},
        {"no users file", [&](PlayerFilesTest& t) { fs::remove(users(t)); }, "", {}, "", {}},
    };
    for (const PersistenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir / "data");
        SaveTwoPlayers();
        m_dir.Write("data/notes.txt", "not a player file");
        c.damage(*this);
        m_host.calls.clear();
        // A row of the case's own, so that no row of it repeats (and joins) the one before.
        CGameLog::Info(CGameLog::HtmlText("case {}", {c.name}));
        const std::string logBefore = LogText();

        auto manager = Restart();
        EXPECT_EQ(manager->last_players_load_result_, c.result);
        // One Warning row for each file set aside, naming it.
        const std::string log = LogText();
        EXPECT_EQ(Occurrences(log, SetAsideRow("")) - Occurrences(logBefore, SetAsideRow("")), c.setAside.size());
        for (const std::string& copy : c.setAside)
            EXPECT_EQ(Occurrences(log, SetAsideRow(copy)), Occurrences(logBefore, SetAsideRow(copy)) + 1) << copy;
        EXPECT_EQ(Names(*manager), c.players);
        EXPECT_EQ(manager->GetCurrPlayer() ? manager->GetCurrPlayer()->name : "", c.current);
        EXPECT_EQ(SetAsideFiles(), c.setAside);
        EXPECT_EQ(TempDir::Read(m_dir / "data/notes.txt"), "not a player file");
        if (c.current.empty()) {
            // Nobody current: the defaults.
            EXPECT_EQ(m_host.calls, (std::vector<std::string>{"SetMusicVolume 0.500000", "SetSoundVolume 0.500000",
                                                              "SetFullScreen 1"}));
        }
        if (SPlayer* ann = manager->GetPlayer(kAnn)) {
            EXPECT_EQ(ann->gameState.GetState("note").Get(0), kTrickyValue);
            EXPECT_EQ(ann->gameState.GetState("found", "Level1").GetValues(),
                      (std::vector<std::string>{"key", "lamp"}));
            EXPECT_FLOAT_EQ(ann->preferences.musicVolume, 0.25f);
            EXPECT_FLOAT_EQ(ann->preferences.soundVolume, 0.75f);
            EXPECT_FALSE(ann->preferences.fullscreen);
            EXPECT_FALSE(ann->preferences.customCursor);
        }
    }
}

// The next save after a dropped profile leaves it out of the users file.
TEST_F(PlayerFilesTest, ADroppedProfileLeavesTheUsersFileAtTheNextSave)
{
    SaveTwoPlayers();
    Replace(StatePath(kAnnFile), "Value=\"key\"", "Value=\"kez\"");
    {
        auto manager = Restart();
        ASSERT_TRUE(manager->SavePlayers());
    }
    auto again = Restart();
    EXPECT_EQ(again->last_players_load_result_, "");
    EXPECT_EQ(Names(*again), std::vector<std::string>{kZoe});
}

TEST_F(PlayerFilesTest, ReorderedAttributesChangeTheIntegrityValue)
{
    Quarnel::XMLDocument a("Players"), b("Players");
    auto first = std::make_shared<Quarnel::XMLDocument::XMLElement>("Profiles");
    first->AddAttribute("CurrentPlayer", "x");
    first->AddAttribute("Other", "y");
    auto second = std::make_shared<Quarnel::XMLDocument::XMLElement>("Profiles");
    second->AddAttribute("Other", "y");
    second->AddAttribute("CurrentPlayer", "x");
    // Both elements hold the same two attributes, so order alone makes the difference. Saving and
    // loading must therefore keep the order, or an undamaged file would be taken for a corrupt
    // one.
    EXPECT_NE(ComputeElementChecksum(first.get()), ComputeElementChecksum(second.get()));
    EXPECT_EQ(ComputeElementChecksum(nullptr), -1);
    // The published FNV-1a test vector.
    EXPECT_EQ(Fnv1a32("a"), 0xE40C292Cu);
}

// Players name themselves; their state files must stay inside the data folder, one file
// per name, and the names come back as typed.
TEST_F(PlayerFilesTest, NamesThatAreNotFileNamesStayInsideTheDataFolder)
{
    // The names cover separators, parent folders, leading dots, a drive prefix, control characters
    // and length. "100%" is encoded as "100%25", the plain spelling of the name after it, so the
    // two stay apart only if the percent sign is encoded too. The two names of 300 bytes differ in
    // the last byte alone, so plain cutting would give them one file.
    const std::string names[] = {"../../escaped",
                                 "a/b",
                                 "a\\b",
                                 ".hidden",
                                 "..",
                                 "C:drive",
                                 "100%",
                                 "100%25",
                                 "tab\tx",
                                 "\x01\x1F\x7F",
                                 std::string(300, 'x'),
                                 std::string(299, 'x') + "y"};
    {
        auto manager = Restart();
        for (const std::string& name : names)
            ASSERT_TRUE(manager->AddPlayer(name)) << name;
        // The users file cannot hold a NUL: such a name would make the whole list unreadable.
        EXPECT_FALSE(manager->AddPlayer(std::string("nul\0cut", 7)));
        ASSERT_TRUE(manager->SavePlayers());
    }
    size_t stateFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(m_dir.Path())) {
        if (entry.is_directory())
            continue;
        std::string parent = entry.path().parent_path().string();
        if (entry.path().filename() == "Log.html")
            continue;
        EXPECT_EQ(parent, m_dir / "data") << entry.path();
        // The comparison adds 1 for every file except the users file.
        stateFiles += entry.path().filename().string() != "users.xml";
    }
    // A state file written outside the temporary folder is not seen by the walk, and two names
    // sharing a file give one entry; either would leave the count below 12.
    EXPECT_EQ(stateFiles, std::size(names));

    auto manager = Restart();
    EXPECT_EQ(manager->last_players_load_result_, "");
    EXPECT_EQ(Names(*manager), std::vector<std::string>(std::begin(names), std::end(names)));
}

TEST_F(PlayerFilesTest, OrdinaryNamesKeepTheirFileNames)
{
    // A dot is encoded at the start of a name but kept inside it, and bytes above ASCII stay as
    // they are. Encoded bytes become a percent sign and two hexadecimal digits: in "a/b\c" the
    // slash 0x2F gives %2F and the backslash 0x5C gives %5C.
    struct
    {
        std::string name;
        std::string file;
    } const cases[] = {
        {"Ann", "Ann"},
        {"Mary Jane 2", "Mary Jane 2"},
        {kZoe, kZoe},
        {"a.b", "a.b"},
        {".x", "%2Ex"},
        {"a/b\\c", "a%2Fb%5Cc"},
        {"5%", "5%25"},
        {"C:", "C%3A"},
        {std::string("\0", 1), "%00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeStateFileName(c.name), c.file) << c.name;
    // At three characters for each slash, 400 slashes would need 1200. The limit of 200 leaves
    // room for the suffixes within the 255 bytes that common file systems allow, and the shortened
    // names must still differ when just the last character does.
    std::string longA = EncodeStateFileName(std::string(400, '/'));
    std::string longB = EncodeStateFileName(std::string(399, '/') + "x");
    EXPECT_LE(longA.size(), 200u);
    EXPECT_NE(longA, longB);
}

// A state file saved under the plain name before names were encoded is still read, and the
// next save writes it under the encoded name.
TEST_F(PlayerFilesTest, AStateFileUnderThePlainNameIsStillRead)
{
    {
        auto manager = Restart();
        ASSERT_TRUE(manager->AddPlayer("100%"));
        manager->GetPlayer("100%")->gameState.SetState("level", "7");
        ASSERT_TRUE(manager->SavePlayers());
    }
    // Moving the file to its plain name leaves nothing under the encoded one, so the next load has
    // to fall back.
    fs::rename(StatePath("100%25_state.xml"), StatePath("100%_state.xml"));
    {
        auto manager = Restart();
        EXPECT_EQ(manager->last_players_load_result_, "");
        ASSERT_NE(manager->GetPlayer("100%"), nullptr);
        EXPECT_EQ(manager->GetPlayer("100%")->gameState.GetState("level").Get(0), "7");
        ASSERT_TRUE(manager->SavePlayers());
    }
    // With the plain file gone, the last restart can find level 7 only in the file that the save
    // wrote under the encoded name.
    fs::remove(StatePath("100%_state.xml"));
    auto manager = Restart();
    ASSERT_NE(manager->GetPlayer("100%"), nullptr);
    EXPECT_EQ(manager->GetPlayer("100%")->gameState.GetState("level").Get(0), "7");
}

// A write that fails (a full disk) is reported: false once the save is finished and a
// Warning row; the next save writes the file again, changed or not.
TEST_F(PlayerFilesTest, AFailedWriteIsReported)
{
    auto manager = Restart();
    ASSERT_TRUE(manager->AddPlayer("Ann"));
    for (Quarnel::EFileWriteStep refused : {Quarnel::EFileWriteStep::Opened, Quarnel::EFileWriteStep::Flushed}) {
        // A change, so that the state file is written each time too.
        manager->GetPlayer("Ann")->gameState.SetState("refused", std::to_string(static_cast<int>(refused)));
        int writes = 0;
        Quarnel::SetFileWriteHookForTesting([&](Quarnel::EFileWriteStep step, size_t) {
            // Only the second file (the users file) is refused.
            if (step == Quarnel::EFileWriteStep::Opened)
                ++writes;
            return !(step == refused && writes == 2);
        });
        EXPECT_TRUE(manager->SavePlayers());
        EXPECT_FALSE(manager->FinishSaving());
        EXPECT_NE(LogText().find("Players not saved completely"), std::string::npos);
    }
    Quarnel::SetFileWriteHookForTesting(nullptr);
    EXPECT_TRUE(manager->SavePlayers());
    EXPECT_TRUE(manager->FinishSaving());
    EXPECT_EQ(Names(*Restart()), std::vector<std::string>{"Ann"});
}

// A file that is there but cannot be read is not damage: nothing is set aside and the
// profiles come back once it reads again.
TEST_F(PlayerFilesTest, AFileThatCannotBeReadIsLeftAlone)
{
    SaveTwoPlayers();
    std::string annBytes = TempDir::Read(StatePath(kAnnFile));
    // A folder in the file's place opens but cannot be read, whoever runs the test.
    fs::remove(StatePath(kAnnFile));
    fs::create_directory(StatePath(kAnnFile));
    {
        auto manager = Restart();
        // An unreadable file is not reported as corruption; Ann is just missing from the list for
        // this session.
        EXPECT_EQ(manager->last_players_load_result_, "");
        EXPECT_EQ(Names(*manager), std::vector<std::string>{kZoe});
        EXPECT_FALSE(manager->AddPlayer(kAnn)); // would delete the unread file
        manager->SavePlayers();
        EXPECT_TRUE(SetAsideFiles().empty());
    }
    fs::remove(StatePath(kAnnFile));
    std::ofstream(StatePath(kAnnFile), std::ios::binary) << annBytes;
    {
        auto manager = Restart();
        // Ann is back, so the save made without her kept her entry in the users file. She now
        // stands after Zoë, because that save wrote the loaded players first.
        EXPECT_EQ(Names(*manager), (std::vector<std::string>{kZoe, kAnn}));
    }

    std::string usersBytes = TempDir::Read(UsersPath());
    fs::remove(UsersPath());
    fs::create_directory(UsersPath());
    {
        auto manager = Restart();
        EXPECT_EQ(manager->last_players_load_result_, "");
        EXPECT_EQ(manager->GetProfilesCount(), 0);
        EXPECT_TRUE(manager->AddPlayer(kZoe)); // a listed player, though nobody can tell
        // Saving is refused while the list cannot be read, since a new users file would drop the
        // players listed in the old one.
        EXPECT_FALSE(manager->SavePlayers());
        // Adding a name must not clear away a state file that the unread list may still claim.
        EXPECT_TRUE(fs::exists(StatePath(kZoeFile)));
        EXPECT_TRUE(fs::is_directory(UsersPath()));
        EXPECT_TRUE(SetAsideFiles().empty());
    }
    fs::remove(UsersPath());
    std::ofstream(UsersPath(), std::ios::binary) << usersBytes;
    EXPECT_EQ(Names(*Restart()), (std::vector<std::string>{kZoe, kAnn}));
}

// A child process saves changed profiles and is killed at the n-th step of any of the
// writes; every profile saved before comes back whole, with its old or its new progress.
TEST_F(PlayerFilesTest, AKillWhileSavingLosesNoProfile)
{
    SaveTwoPlayers();
    bool sawOld = false, sawNew = false;
    // The kill point moves one step further each round until a child gets through without being
    // killed, so the number of write steps need not be known here.
    for (int stopAt = 0;; ++stopAt) {
        // The child works on the same folder but its memory is its own, so the parent sees nothing
        // but what reached the disk. An exit of 0 means that it finished and saved, 3 that it was
        // killed at the chosen step.
        int exit = ExitOfWriteKilledAt(stopAt, 32, [this] {
            auto manager = Restart();
            // Adding a player changes the users file as well as the state files. Whether Cy is
            // there afterwards is left open, as the promise covers profiles saved before.
            manager->AddPlayer("Cy");
            manager->GetPlayer(kAnn)->gameState.SetState("note", "new");
            manager->GetPlayer(kZoe)->gameState.SetState("level", "3");
            return manager->SavePlayers();
        });
        ASSERT_GE(exit, 0);

        auto manager = Restart();
        ASSERT_EQ(manager->last_players_load_result_, "") << "after step " << stopAt;
        ASSERT_NE(manager->GetPlayer(kAnn), nullptr) << "after step " << stopAt;
        ASSERT_NE(manager->GetPlayer(kZoe), nullptr) << "after step " << stopAt;
        std::string note = manager->GetPlayer(kAnn)->gameState.GetState("note").Get(0);
        EXPECT_TRUE(note == kTrickyValue || note == "new") << "after step " << stopAt;
        // The results are gathered over all rounds. The old note shows that some kill came before
        // Ann's file was replaced, and the unkilled last round must give the new one.
        sawOld |= note == kTrickyValue;
        sawNew |= note == "new";
        if (exit == 0)
            break;
        ASSERT_EQ(exit, 3);
        // Each round needs the old files back; otherwise a new note from an earlier round would
        // hide what this kill did.
        fs::remove_all(m_dir / "data");
        SaveTwoPlayers();
        // Stops the test if no child ever gets through, as the loop has no other bound.
        ASSERT_LT(stopAt, 5000);
    }
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawNew);
}

// Each time a file is found damaged it is set aside under a name of its own: the earlier
// copies stay as they were.
TEST_F(PlayerFilesTest, AFileDamagedAgainKeepsTheEarlierCopies)
{
    struct
    {
        const char* name;
        std::string file;
        std::string from;
        std::string to;
    } const cases[] = {
        {"the users file", "users.xml", "Name=\"Zo", "Name=\"Xo"},
        {"a state file", kAnnFile, "Value=\"lamp\"", "Value=\"lamb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir / "data");
        std::vector<std::string> damaged;
        for (int time = 0; time < 3; ++time) {
            fs::remove(UsersPath()); // a fresh start beside the copies
            SaveTwoPlayers();
            Replace(StatePath(c.file), c.from, c.to + std::to_string(time));
            damaged.push_back(TempDir::Read(StatePath(c.file)));
            Restart();
        }
        const std::string copies[] = {c.file + ".corrupt", c.file + ".2.corrupt", c.file + ".3.corrupt"};
        for (size_t i = 0; i < std::size(copies); ++i) {
            EXPECT_EQ(TempDir::Read(StatePath(copies[i])), damaged[i]) << copies[i];
            EXPECT_NE(LogText().find(SetAsideRow(copies[i])), std::string::npos) << copies[i];
        }
    }
}

// A save writes the files whose content differs from what they hold (as last written or
// read): a change made and undone before the save writes nothing; the users file is
// written when its list or current player changed, and at the first save after a load.
TEST_F(PlayerFilesTest, ASaveWritesOnlyTheFilesWhoseContentChanged)
{
    SaveTwoPlayers();
    auto inodes = [this] {
        std::map<std::string, ino_t> files;
        for (const std::string& name : DataFiles()) {
            struct stat info;
            if (stat(StatePath(name).c_str(), &info) == 0)
                files[name] = info.st_ino;
        }
        return files;
    };
    const std::string users = "users.xml";
    struct
    {
        const char* name;
        std::function<void(CGameManager&)> change;
        std::vector<std::string> written;
    } const cases[] = {
        {"the first save after the load", [](CGameManager&) {}, {users}},
        {"nothing changed", [](CGameManager&) {}, {}},
        {"a find",
         [](CGameManager& m) { m.GetCurrPlayer()->gameState.AddState("found", "cup", "Level2"); },
         {kZoeFile}},
        {"a value set to what it is", [](CGameManager& m) { m.GetPlayer(kZoe)->gameState.SetState("level", "2"); }, {}},
        {"a value changed and changed back",
         [](CGameManager& m) {
             m.GetPlayer(kAnn)->gameState.SetState("note", "other");
             m.GetPlayer(kAnn)->gameState.SetState("note", kTrickyValue);
         },
         {}},
        {"a record changed through the script's reference",
         [](CGameManager& m) { m.GetPlayer(kAnn)->gameState.GetState("found", "Level1").AddValue("rope"); },
         {kAnnFile}},
        {"a preference", [](CGameManager& m) { m.SetMusicVolume(0.3f); }, {kZoeFile}},
        {"another player made current", [](CGameManager& m) { m.SelectPlayer(kAnn, true); }, {users}},
        {"a profile added", [](CGameManager& m) { m.AddPlayer("Cy"); }, {"Cy_state.xml", users}},
        {"a profile deleted", [](CGameManager& m) { m.DeletePlayer("Cy"); }, {users}},
    };
    auto manager = Restart();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, ino_t> before = inodes();
        c.change(*manager);
        ASSERT_TRUE(manager->SavePlayers());
        ASSERT_TRUE(manager->FinishSaving());
        std::vector<std::string> written;
        for (const auto& [name, inode] : inodes())
            if (!before.count(name) || before[name] != inode)
                written.push_back(name);
        std::vector<std::string> expected = c.written;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(written, expected);
    }
    // What was not written is on disk all the same.
    auto again = Restart();
    EXPECT_EQ(again->last_players_load_result_, "");
    ASSERT_NE(again->GetCurrPlayer(), nullptr);
    EXPECT_EQ(again->GetCurrPlayer()->name, kAnn);
    EXPECT_EQ(again->GetPlayer(kAnn)->gameState.GetState("note").Get(0), kTrickyValue);
    EXPECT_EQ(again->GetPlayer(kAnn)->gameState.GetState("found", "Level1").GetValues(),
              (std::vector<std::string>{"key", "lamp", "rope"}));
    EXPECT_TRUE(again->GetPlayer(kZoe)->gameState.HasState("found", "Level2"));
    EXPECT_FLOAT_EQ(again->GetPlayer(kZoe)->preferences.musicVolume, 0.3f);
}

// Once the users file is written, the player files no profile names any more go: state
// files of profiles gone and the temporary files killed writers left. Every other file
// stays, and so does everything while the users file could not be written.
TEST_F(PlayerFilesTest, FilesNoProfileNamesGoOnceTheUsersFileIsWritten)
{
    SaveTwoPlayers();
    const std::string dead = EndedProcessId();
    const std::string self = std::to_string(getpid());
    const std::string running = std::to_string(getppid());
    const std::vector<std::string> gone = {
        "Gone_state.xml",
        "Gone_state.xml.tmp." + dead + ".0",
        kAnnFile + ".tmp." + dead + ".7",
        "users.xml.tmp." + dead + ".2",
        "zo\xC3\xAB_state.xml", // no profile's own name
    };
    const std::vector<std::string> kept = {
        "notes.txt",
        kAnnFile + ".corrupt",
        "Gone_state.xml.bak",
        "Gone_state.xml.tmp." + dead,
        "Gone_state.xml.tmp." + self + ".4",
        "users.xml.tmp." + running + ".1",
    };
    for (const std::string& name : gone)
        m_dir.Write("data/" + name, "x");
    for (const std::string& name : kept)
        m_dir.Write("data/" + name, "x");
    fs::create_directory(StatePath("Folder_state.xml"));
    fs::create_symlink("notes.txt", StatePath("Link_state.xml"));
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {"users.xml", kAnnFile, kZoeFile, "Folder_state.xml", "Link_state.xml"});
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> all = expected;
    all.insert(all.end(), gone.begin(), gone.end());
    std::sort(all.begin(), all.end());

    auto manager = Restart();
    Quarnel::SetFileWriteHookForTesting(
        [](Quarnel::EFileWriteStep step, size_t) { return step != Quarnel::EFileWriteStep::Opened; });
    ASSERT_TRUE(manager->SavePlayers());
    EXPECT_FALSE(manager->FinishSaving());
    EXPECT_EQ(DataFiles(), all);
    Quarnel::SetFileWriteHookForTesting(nullptr);
    ASSERT_TRUE(manager->SavePlayers());
    ASSERT_TRUE(manager->FinishSaving());
    EXPECT_EQ(DataFiles(), expected);
    EXPECT_EQ(Names(*Restart()), (std::vector<std::string>{kAnn, kZoe}));
}

// A game adding and deleting profiles, killed at any step of its writes: once the next
// run has saved, the data folder holds the users file and the files of the profiles it
// lists, nothing else, and no profile saved before is lost.
TEST_F(PlayerFilesTest, KillsWhileProfilesComeAndGoLeaveNoFilesBehind)
{
    for (int stopAt = 0;; ++stopAt) {
        fs::remove_all(m_dir / "data");
        SaveTwoPlayers();
        int exit = ExitOfWriteKilledAt(stopAt, 64, [this] {
            auto manager = Restart();
            for (const char* name : {"Cy", "Dee"}) {
                manager->AddPlayer(name);
                manager->GetPlayer(name)->gameState.SetState("level", "1");
                manager->SavePlayers();
            }
            manager->DeletePlayer("Cy");
            manager->SavePlayers();
            manager->DeletePlayer("Dee");
            return manager->SavePlayers() && manager->FinishSaving();
        });
        ASSERT_GE(exit, 0);
        {
            auto manager = Restart();
            ASSERT_NE(manager->GetPlayer(kAnn), nullptr) << "after step " << stopAt;
            ASSERT_NE(manager->GetPlayer(kZoe), nullptr) << "after step " << stopAt;
            ASSERT_TRUE(manager->SavePlayers());
            ASSERT_TRUE(manager->FinishSaving());
            std::vector<std::string> expected = {"users.xml"};
            for (const std::string& name : Names(*manager))
                expected.push_back(EncodeStateFileName(name) + kStateFileSuffix);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(DataFiles(), expected) << "after step " << stopAt;
        }
        if (exit == 0)
            break;
        ASSERT_EQ(exit, 3);
        ASSERT_LT(stopAt, 5000);
    }
}

} // namespace
