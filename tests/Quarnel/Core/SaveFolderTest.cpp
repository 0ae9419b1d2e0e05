#include "Quarnel/Core/SaveFolder.h"

#include "Quarnel/Core/AtomicFile.h"
#include "Quarnel/Core/GameLog.h"

#include "Support/KilledWrite.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

const char kRelative[] = "Tandril Game Studios\\Dunmirth - Hollowmere\\SE";
const char kWarning[] = "Unable to find suitable folder to save data.";

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The three XDG variables and HOME pointed at folders of a temporary folder; the log
// written to a file there with fixed machine texts.
class SaveFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            m_saved.push_back(value ? std::make_pair(true, std::string(value)) : std::make_pair(false, std::string()));
        }
        setenv("HOME", (m_dir / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (m_dir / "shared:/usr/share").c_str(), 1);
        setenv("XDG_STATE_HOME", (m_dir / "state").c_str(), 1);
        CGameLog::Instance().SetDescriptionSource([] { return CGameLog::SDescription(); });
        CGameLog::Instance().SetPath(m_dir / "Log.html");
        CGameLog::Instance().WriteSessionHeader();
    }
    void TearDown() override
    {
        for (size_t i = 0; i < m_saved.size(); i++) {
            if (m_saved[i].first)
                setenv(kVariables[i], m_saved[i].second.c_str(), 1);
            else
                unsetenv(kVariables[i]);
        }
        CGameLog::Instance().SetDescriptionSource({});
        CGameLog::Instance().SetPath("");
    }
    bool LogHasWarning() const
    {
        return TempDir::Read(m_dir / "Log.html")
                   .find(std::string("Warning:</FONT>\n\t\t</STRONG></FONT>") + kWarning) != std::string::npos;
    }

public:
    // A regular file where the relative path's folder level would go.
    void Block(const std::string& path) const { m_dir.Write(path, "in the way"); }

    static constexpr const char* kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_STATE_HOME"};
    TempDir m_dir;
    std::vector<std::pair<bool, std::string>> m_saved;
};

struct SCase
{
    const char* name;
    std::function<void(SaveFolderTest&)> setup;
    const char* relative;
    const char* expected; // inside the temporary folder; "./" for the fallback
};

void PrintTo(const SCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveFolderCaseTest : public SaveFolderTest, public ::testing::WithParamInterface<SCase>
{
};

TEST_P(SaveFolderCaseTest, SelectsFirstWritableCandidate)
{
    const SCase& c = GetParam();
    if (c.setup)
        c.setup(*this);
    std::string result = SelectSaveFolder(c.relative, ".");
    bool fallback = std::string(c.expected) == "./";
    EXPECT_EQ(result, fallback ? std::string("./") : m_dir / c.expected);
    EXPECT_EQ(LogHasWarning(), fallback);
    if (!fallback) {
        EXPECT_TRUE(IsFolder(result));
        EXPECT_FALSE(Exists(result + "writetest.dat"));
    }
    // The write test of the current folder never runs, so it leaves nothing there.
    EXPECT_FALSE(Exists("writetest.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFolderCaseTest,
    ::testing::Values(
        SCase{"DataHomeWritable", nullptr, kRelative, "data/Tandril Game Studios/Dunmirth - Hollowmere/SE/"},
        SCase{"DataHomeBlocked", [](SaveFolderTest& t) { t.Block("data/Tandril Game Studios"); }, kRelative,
              "shared/Tandril Game Studios/Dunmirth - Hollowmere/SE/"},
        SCase{"DataAndSharedBlocked",
              [](SaveFolderTest& t) {
                  t.Block("data/Tandril Game Studios");
                  t.Block("shared/Tandril Game Studios/Dunmirth - Hollowmere");
              },
              kRelative, "state/Tandril Game Studios/Dunmirth - Hollowmere/SE/"},
        SCase{"AllBlocked",
              [](SaveFolderTest& t) {
                  t.Block("data/Tandril Game Studios");
                  t.Block("shared/Tandril Game Studios/Dunmirth - Hollowmere");
                  t.Block("state/Tandril Game Studios/Dunmirth - Hollowmere/SE");
              },
              kRelative, "./"},
        // No base folder can be made: no candidate at all, and the current folder (which
        // is writable here) is not taken in their place.
        SCase{"NoBaseFolders",
              [](SaveFolderTest& t) {
                  t.Block("file");
                  setenv("XDG_DATA_HOME", (t.m_dir / "file/data").c_str(), 1);
                  setenv("XDG_DATA_DIRS", (t.m_dir / "file/shared").c_str(), 1);
                  setenv("XDG_STATE_HOME", (t.m_dir / "file/state").c_str(), 1);
              },
              kRelative, "./"},
        SCase{"LeftoverWriteTest",
              [](SaveFolderTest& t) {
                  t.m_dir.Write("data/Tandril Game Studios/Dunmirth - Hollowmere/SE/writetest.dat", "old");
              },
              kRelative, "data/Tandril Game Studios/Dunmirth - Hollowmere/SE/"},
        SCase{"TrailingBackslash", nullptr, "A\\B\\", "data/A/B/"},
        SCase{"ForwardSlashes", nullptr, "A/B/C", "data/A/B/C/"},
        // The base-directory rules ignore a relative value: the default under HOME is used.
        SCase{"RelativeVariableIgnored", [](SaveFolderTest&) { setenv("XDG_DATA_HOME", "relative/data", 1); },
              kRelative, "home/.local/share/Tandril Game Studios/Dunmirth - Hollowmere/SE/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFolderTest, SubFoldersAreMadeBeforeTheWriteTest)
{
    // The data home's last level is blocked: the first two levels still appear there.
    Block("data/Tandril Game Studios/Dunmirth - Hollowmere/SE");
    std::string result = SelectSaveFolder(kRelative, ".");
    EXPECT_EQ(result, m_dir / "shared/Tandril Game Studios/Dunmirth - Hollowmere/SE/");
    EXPECT_TRUE(IsFolder(m_dir / "data/Tandril Game Studios/Dunmirth - Hollowmere"));
}

TEST_F(SaveFolderTest, FallbackGetsOneFinalSeparator)
{
    Block("file");
    setenv("XDG_DATA_HOME", (m_dir / "file/a").c_str(), 1);
    setenv("XDG_DATA_DIRS", (m_dir / "file/b").c_str(), 1);
    setenv("XDG_STATE_HOME", (m_dir / "file/c").c_str(), 1);
    EXPECT_EQ(SelectSaveFolder(kRelative, "."), "./");
    EXPECT_EQ(SelectSaveFolder(kRelative, "./"), "./");
    EXPECT_EQ(SelectSaveFolder(kRelative, "save\\here"), "save/here/");
    EXPECT_EQ(SelectSaveFolder(kRelative, ""), "./");
}

TEST_F(SaveFolderTest, WriteTestTakesBackslashPaths)
{
    std::string folder = m_dir / "sub";
    mkdir(folder.c_str(), 0755);
    std::string backslashed = folder + "\\";
    for (char& c : backslashed)
        if (c == '/')
            c = '\\';
    EXPECT_TRUE(IsFolderWritable(backslashed));
    EXPECT_FALSE(Exists(folder + "/writetest.dat"));
    EXPECT_FALSE(IsFolderWritable(m_dir / "missing/"));
    // A folder in the place of the test file cannot be written.
    mkdir((folder + "/writetest.dat").c_str(), 0755);
    EXPECT_FALSE(IsFolderWritable(folder + "/"));
}

TEST_F(SaveFolderTest, MakeFolderPathCreatesEachLevel)
{
    EXPECT_EQ(MakeFolderPath(m_dir / "x\\y\\z"), m_dir / "x/y/z/");
    EXPECT_TRUE(IsFolder(m_dir / "x/y/z"));
}

// Every kernel this runs on has had the preloader's background mode for years (2.6.23).
TEST(SaveFolderVersionTest, RunningKernelCountsAsVistaOrLater)
{
    utsname name;
    ASSERT_EQ(uname(&name), 0);
    if (std::atoi(name.release) < 3)
        GTEST_SKIP() << "kernel " << name.release;
    EXPECT_TRUE(IsVistaOrLater());
}

// A link planted as the test file, symbolic or hard, is removed, never written through.
TEST_F(SaveFolderTest, WriteTestNeverWritesThroughALink)
{
    for (bool symbolic : {true, false}) {
        std::string folder = m_dir / (symbolic ? "symbolic" : "hard");
        mkdir(folder.c_str(), 0755);
        std::string precious = m_dir.Write(symbolic ? "precious-s.txt" : "precious-h.txt", "keep me");
        std::string test = folder + "/writetest.dat";
        ASSERT_EQ(symbolic ? symlink(precious.c_str(), test.c_str()) : link(precious.c_str(), test.c_str()), 0);
        EXPECT_TRUE(IsFolderWritable(folder + "/")) << symbolic;
        EXPECT_EQ(TempDir::Read(precious), "keep me") << symbolic;
        struct stat info;
        EXPECT_NE(lstat(test.c_str(), &info), 0) << symbolic;
    }
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The settings copy: made whole or not at all, an existing copy never replaced, and a
// copy that failed or was killed midway done again at the next start.
TEST_F(SaveFolderTest, SettingsCopyIsWholeOrAbsentAndNeverReplaces)
{
    const std::string settings = "[SYSTEM]\nWindowed=1\n" + std::string(5000, ';') + "\n";
    std::string source = m_dir.Write("app.ini", settings);
    std::string folder = m_dir / "save";
    mkdir(folder.c_str(), 0755);
    std::string target = folder + "/app.ini";

    // Refused midway, as by a full disk.
    Quarnel::SetFileWriteHookForTesting(
        [](Quarnel::EFileWriteStep step, size_t written) { return step != Quarnel::EFileWriteStep::Wrote || written < 1000; },
        512);
    CopyFileIfAbsent(source, target);
    Quarnel::SetFileWriteHookForTesting(nullptr);
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>());

    // Killed midway.
    int exit = ExitOfKilledWrite(
        [](Quarnel::EFileWriteStep step, size_t written) {
            return step == Quarnel::EFileWriteStep::Wrote && written >= 1000;
        },
        512,
        [&] {
            CopyFileIfAbsent(source, target);
            return true;
        });
    ASSERT_EQ(exit, 3);
    EXPECT_FALSE(Exists(target));

    // The next start copies it whole and removes what the killed copy left.
    CopyFileIfAbsent(source, target);
    EXPECT_EQ(TempDir::Read(target), settings);
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"app.ini"});

    // The player's own settings stay.
    m_dir.Write("save/app.ini", "[SYSTEM]\nWindowed=0\n");
    CopyFileIfAbsent(source, target);
    EXPECT_EQ(TempDir::Read(target), "[SYSTEM]\nWindowed=0\n");
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"app.ini"});
}

} // namespace
