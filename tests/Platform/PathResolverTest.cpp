/*
 * Checks path lookup that ignores letter case against real files in a temporary tree, which SetUp
 * writes anew for each test. The free functions turn a name in any case, with either separator,
 * into the spelling on disk. Listing and cache dropping go through the one PathResolver instance.
 * The table of cases runs twice, on absolute and on relative paths, and later tests change the
 * tree to see whether remembered listings go stale.
 */
#include "Platform/PathResolver.h"

#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {

// A tree with mixed-case names, two of which differ only in case.
class PathResolverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir.Write("Data/Textures/Bg.PNG", "bg");
        m_dir.Write("Data/Textures/readme.txt", "r");
        m_dir.Write("Data/Case/a.txt", "lower");
        // Needs a file system that tells case apart; otherwise this write would land in a.txt and
        // the twin cases would have one file.
        m_dir.Write("Data/Case/A.txt", "upper");
        m_dir.Write("Scripts/Main.lua", "-- main");
        // Stays empty: the DotDot case walks through it and a write case makes new folders below
        // it.
        std::filesystem::create_directories(m_dir / "Data/Sounds");
        // The instance outlives a test, so listings are dropped once the tree is complete.
        PathResolver::Instance().Invalidate();
    }

    // Joined as plain text, so backslashes, doubled separators and a trailing separator in rest
    // reach the resolver as written.
    std::string Root(const std::string& rest) const { return m_dir.Path() + "/" + rest; }

    TempDir m_dir;
};

struct ResolveCase
{
    const char* name;
    const char* input;    // below the tree's root
    const char* expected; // below the tree's root
};

// Dot segments stay in the result, while doubled separators become one. When any component is
// missing, the whole input comes back with only its slashes changed, even the parts that exist:
// "data\textures\nothere.png" gives "data/textures/nothere.png", not "Data/Textures/nothere.png".
// An exact spelling wins over a twin that differs in case.
const ResolveCase kResolveCases[] = {
    {"Exact", "Data/Textures/Bg.PNG", "Data/Textures/Bg.PNG"},
    {"WrongCaseInEveryComponent", "data/TEXTURES/bg.png", "Data/Textures/Bg.PNG"},
    {"Backslashes", "DATA\\textures\\BG.png", "Data/Textures/Bg.PNG"},
    {"DoubledSeparator", "data\\\\textures\\bg.png", "Data/Textures/Bg.PNG"},
    {"DotDot", "data\\sounds\\..\\textures\\bg.png", "Data/Sounds/../Textures/Bg.PNG"},
    {"Dot", "data/./textures/README.TXT", "Data/./Textures/readme.txt"},
    {"TrailingSeparator", "data\\textures\\", "Data/Textures/"},
    {"Folder", "scripts", "Scripts"},
    {"MissingFileKeepsSlashPath", "data\\textures\\nothere.png", "data/textures/nothere.png"},
    {"MissingFolderKeepsSlashPath", "nodir\\Main.lua", "nodir/Main.lua"},
    {"FileUsedAsFolder", "scripts\\main.lua\\x", "scripts/main.lua/x"},
    {"ExactLowerOfTwoCaseTwins", "Data/Case/a.txt", "Data/Case/a.txt"},
    {"ExactUpperOfTwoCaseTwins", "Data/Case/A.txt", "Data/Case/A.txt"},
    {"CaseTwinsFirstInListingOrder", "data/case/a.TXT", "Data/Case/A.txt"},
};

TEST_F(PathResolverTest, ResolvesTableOfAbsolutePaths)
{
    for (const ResolveCase& c : kResolveCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResolvePath(Root(c.input)), Root(c.expected));
    }
}

TEST_F(PathResolverTest, ResolvesRelativeToCurrentFolder)
{
    // The current folder belongs to the whole process, so it is put back on leaving the test body,
    // which happens before the fixture destroys m_dir. The guard must exist before the folder
    // changes, since it saves the old one when constructed.
    struct CurrentFolderGuard
    {
        std::filesystem::path saved = std::filesystem::current_path();
        ~CurrentFolderGuard() { std::filesystem::current_path(saved); }
    } guard;
    std::filesystem::current_path(m_dir.Path());
    for (const ResolveCase& c : kResolveCases) {
        SCOPED_TRACE(c.name);
        // A relative input gives a relative result, with no root put in front.
        EXPECT_EQ(ResolvePath(c.input), c.expected);
    }
}

// A write goes where a read of the same name looks: the existing part resolved, what does
// not exist yet kept as written inside it.
TEST_F(PathResolverTest, ResolvesWritePathsToWhatAReadFinds)
{
    // Unlike ResolvePath, a missing end does not undo the part already matched:
    // "DATA/textures/New.png" becomes "Data/Textures/New.png".
    const ResolveCase cases[] = {
        {"ExistingFileOtherCase", "data\\textures\\BG.png", "Data/Textures/Bg.PNG"},
        {"NewFileInExistingFolders", "DATA/textures/New.png", "Data/Textures/New.png"},
        {"NewFoldersInExistingOne", "data\\Sounds\\Music\\x.ogg", "Data/Sounds/Music/x.ogg"},
        {"NothingExists", "Nodir\\Sub\\f.txt", "Nodir/Sub/f.txt"},
        {"ExactTwinKept", "Data/Case/a.txt", "Data/Case/a.txt"},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked before the write below, while the new names are still absent from disk.
        EXPECT_EQ(ResolveWritePath(Root(c.input)), Root(c.expected));
        // What the write makes there, a read of the same name finds.
        std::filesystem::create_directories(std::filesystem::path(Root(c.expected)).parent_path());
        TempDir::Read(m_dir.Write(c.expected, "w"));
        EXPECT_EQ(ResolvePath(Root(c.input)), Root(c.expected));
    }
}

TEST_F(PathResolverTest, ToSlashPathOnlyChangesSeparators)
{
    // No lookup takes place: BG.png keeps its case although the tree holds Bg.PNG.
    EXPECT_EQ(ToSlashPath("Data\\Textures\\BG.png"), "Data/Textures/BG.png");
    EXPECT_EQ(ToSlashPath("data/x\\"), "data/x/");
}

// A listing read before a file appears or is renamed must not hide it.
TEST_F(PathResolverTest, SeesChangesAfterTheListingWasCached)
{
    // Makes the resolver read the folder before it changes; the steps below rely on that, so a
    // failure ends the test here.
    ASSERT_EQ(ResolvePath(Root("data/textures/bg.png")), Root("Data/Textures/Bg.PNG"));

    m_dir.Write("Data/Textures/Fresh.Txt", "new");
    EXPECT_EQ(ResolvePath(Root("data/textures/fresh.txt")), Root("Data/Textures/Fresh.Txt"));

    // Only the case of the name changes, so an old listing would still match but return the former
    // spelling.
    std::filesystem::rename(Root("Data/Textures/Bg.PNG"), Root("Data/Textures/BG.png"));
    EXPECT_EQ(ResolvePath(Root("data/textures/bg.PNG")), Root("Data/Textures/BG.png"));

    std::filesystem::remove(Root("Data/Textures/BG.png"));
    // With no match left, the input comes back as given.
    EXPECT_EQ(ResolvePath(Root("data/textures/bg.PNG")), Root("data/textures/bg.PNG"));
}

TEST_F(PathResolverTest, ListsInWindowsOrderWithFolderFlags)
{
    // A folder of its own, so the fixture's tree adds no entries to the expected list.
    TempDir dir;
    for (const char* name : {"b.txt", "_x", "a_b", "aab", "A.txt"})
        dir.Write(name, "");
    std::filesystem::create_directories(dir / "C");

    // The names tell the possible orders apart. Upper-cased, "A" comes before "_", so aab precedes
    // a_b; lower-cased, "_" would come before "a" and swap them. Folder C sorts among the files,
    // not ahead of them.
    std::vector<PathResolver::DirEntry> entries = PathResolver::Instance().ListDirectory(dir.Path());
    std::vector<std::string> names;
    for (const auto& e : entries) {
        names.push_back(e.name);
        EXPECT_EQ(e.isDirectory, e.name == "C") << e.name;
    }
    // Windows compares upper-cased names, so "_" sorts after the letters.
    EXPECT_EQ(names, (std::vector<std::string>{"A.txt", "aab", "a_b", "b.txt", "C", "_x"}));
}

TEST_F(PathResolverTest, ListsFolderNamedInWrongCase)
{
    std::vector<PathResolver::DirEntry> entries = PathResolver::Instance().ListDirectory(Root("DATA\\textures"));
    // Must hold before the entries are indexed.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Bg.PNG");
    EXPECT_EQ(entries[1].name, "readme.txt");
    EXPECT_TRUE(PathResolver::Instance().ListDirectory(Root("nodir")).empty());
}

TEST_F(PathResolverTest, ResolvesFromTwoThreadsWhileTheCacheIsDropped)
{
    // Each thread counts mismatches in its own int, so the counters need no lock.
    auto resolveMany = [this](int* wrong) {
        for (int i = 0; i < 300; ++i) {
            if (ResolvePath(Root("data\\textures\\bg.png")) != Root("Data/Textures/Bg.PNG"))
                ++*wrong;
            // True for i = 0, 50, 100, 150, 200 and 250, so each thread drops the cache six times
            // while the other may be resolving.
            if (i % 50 == 0)
                PathResolver::Instance().Invalidate();
        }
    };
    int wrongA = 0, wrongB = 0;
    std::thread a(resolveMany, &wrongA);
    std::thread b(resolveMany, &wrongB);
    // Both threads must end before the counters are read and before the fixture they use goes
    // away.
    a.join();
    b.join();
    EXPECT_EQ(wrongA + wrongB, 0);
}

} // namespace
