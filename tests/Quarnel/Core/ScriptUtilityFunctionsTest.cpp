// The script utility functions: splitting, path pieces, angle normalisation and the folder
// scans with the tools-folder cache.
#include "Quarnel/Core/ScriptUtilityFunctions.h"

#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Quarnel::ExplodeString;
using Pieces = std::vector<std::string>;

// Empty pieces are dropped while splitting, but the rest after the last delimiter is kept even
// when empty. So ",,a" gives just "a", while "a," gives "a" and "". The delimiters form a set of
// single characters, not one separator string, and an empty set leaves the text whole.
TEST(ScriptUtilityFunctionsTest, ExplodeStringKeepsOnlyTheLastEmptyPiece)
{
    struct Case
    {
        const char* name;
        std::string delimiters, text;
        Pieces pieces;
    } cases[] = {
        {"TwoCommasDropTheEmptyPiece", ",", "a,,b", {"a", "b"}},
        {"TrailingDelimiterLeavesAnEmptyRest", ",", "a,", {"a", ""}},
        {"EmptyTextIsOneEmptyPiece", ",", "", {""}},
        {"DoubleBlank", " ", "one  two", {"one", "two"}},
        {"WordAndOneBlank", " ", "word ", {"word", ""}},
        {"AnyOfTheCharacters", ";|", "a;b|c", {"a", "b", "c"}},
        {"NoDelimitersGiven", "", "a,b", {"a,b"}},
        {"LeadingDelimiters", ",", ",,a", {"a"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExplodeString(c.delimiters, c.text), c.pieces) << c.name;
}

// Only the last dot of the last path piece starts an extension: "archive.tar.gz" splits into
// "archive.tar" and "gz", and the dot in "data.d/README" belongs to the folder. Folders come back
// with forward slashes and without a trailing one; a bare file name has an empty folder.
TEST(ScriptUtilityFunctionsTest, PathPieces)
{
    struct Case
    {
        std::string path, extension, name, folder;
    } cases[] = {
        {"data/Tools/Key/InvIcon.png", "png", "InvIcon", "data/Tools/Key"},
        {"data\\Tools\\Key\\InvIcon.png", "png", "InvIcon", "data/Tools/Key"},
        {"archive.tar.gz", "gz", "archive.tar", ""},
        {"data.d/README", "", "README", "data.d"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Quarnel::ExtractFileExtention(c.path), c.extension) << c.path;
        EXPECT_EQ(Quarnel::ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(Quarnel::ExtractFilePath(c.path), c.folder) << c.path;
    }
    EXPECT_EQ(Quarnel::ToLowerPath("Data\\Textures\\Orb.PNG"), "data/textures/orb.png");
    EXPECT_FALSE(Quarnel::IsDebugMode());
    EXPECT_TRUE(Quarnel::IsBuildForCustomerMode());
}

// The result lies from 0 up to but not including 6.2831855. For example, -20 needs four turns
// added and becomes about 5.1327, while 13 loses two and becomes about 0.4336. A full turn becomes
// 0, and so do NaN and infinity.
TEST(ScriptUtilityFunctionsTest, FixAngleComesIntoOneTurn)
{
    struct Case
    {
        float in, out;
    } cases[] = {
        {-0.5f, 5.7831855f}, {6.2831855f, 0.0f}, {0.0f, 0.0f}, {13.0f, 13.0f - 2 * 6.2831855f}, {-20.0f, 5.132741f},
        // Values no turn can change, and values that are no number, would never end.
        {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 0.0f},
    };
    for (const Case& c : cases) {
        // fix_angle changes its argument in place, so the constant case value is copied first.
        float angle = c.in;
        Quarnel::fix_angle(angle);
        EXPECT_NEAR(angle, c.out, 1e-4f) << c.in;
    }
    // Near 3e12 neighbouring floats are 262144 apart, so adding or subtracting one turn at a time
    // would leave the value as it is. No meaningful angle survives at this size, so just the range
    // is checked.
    for (float huge : {1.0e30f, -3.0e12f}) {
        Quarnel::fix_angle(huge);
        EXPECT_GE(huge, 0.0f);
        EXPECT_LT(huge, 6.2831855f);
    }
}

// The Sub folder and the file inside it must both be left out. Each entry is the folder as passed,
// a slash and the name as it stands on disk. A missing folder gives an empty list here, whereas
// ParseToolsDirectory throws.
TEST(ScriptUtilityFunctionsTest, ParseDirectoryListsFilesOnlySortedIgnoringCase)
{
    TempDir dir;
    dir.Write("Pics/b.png", "");
    dir.Write("Pics/A.png", "");
    dir.Write("Pics/c.txt", "");
    dir.Write("Pics/Sub/inner.png", "");
    const std::string folder = dir / "Pics";
    EXPECT_EQ(Quarnel::ParseDirectory(folder), (Pieces{folder + "/A.png", folder + "/b.png", folder + "/c.txt"}));
    // Another letter case and the other separator reach the same folder.
    EXPECT_EQ(Quarnel::ParseDirectory(dir.Path() + "\\pics").size(), 3u);
    EXPECT_TRUE(Quarnel::ParseDirectory(dir / "Missing").empty());
    EXPECT_TRUE(Quarnel::IsFileExists(dir.Path() + "\\PICS\\a.PNG"));
    EXPECT_FALSE(Quarnel::IsFileExists(dir / "Pics/none.png"));
}

// A tool is a subfolder holding both an inventory and a window icon, so OnlyInventory and the
// loose file are left out. The tool name drops the folder's extension, turning "Key.tool" into
// "Key", but the icon paths keep the real folder name.
TEST(ScriptUtilityFunctionsTest, ParseToolsDirectoryFindsToolsWithBothIconsAndCachesTheList)
{
    TempDir dir;
    dir.Write("Tools/Key.tool/invicon.png", "");
    // Icon names match in any letter case, yet the path returned keeps the spelling on disk.
    dir.Write("Tools/Key.tool/WNDICON.PNG", "");
    dir.Write("Tools/Key.tool/EmptyIcon.png", "");
    dir.Write("Tools/Axe/InvIcon.png", "");
    // The name goes on after "WndIcon" and still counts as the window icon.
    dir.Write("Tools/Axe/WndIconBig.png", "");
    dir.Write("Tools/OnlyInventory/InvIcon.png", "");
    dir.Write("Tools/loose.png", "");
    const std::string folder = dir / "Tools";

    // The pointer leads to the cached list itself, which is why a later call can be compared with
    // it by address.
    const std::vector<Quarnel::SToolInfo>* tools = Quarnel::ParseToolsDirectory(folder);
    ASSERT_EQ(tools->size(), 2u);
    EXPECT_EQ((*tools)[0].toolName, "Axe");
    EXPECT_EQ((*tools)[0].toolWindowPath, folder + "/Axe/WndIconBig.png");
    EXPECT_EQ((*tools)[1].toolName, "Key");
    EXPECT_EQ((*tools)[1].toolInvPath, folder + "/Key.tool/invicon.png");
    EXPECT_EQ((*tools)[1].toolWindowPath, folder + "/Key.tool/WNDICON.PNG");
    EXPECT_EQ((*tools)[1].emptyIconPath, folder + "/Key.tool/EmptyIcon.png");

    // The same list every time, whatever changes on disk or in the role names.
    dir.Write("Tools/Saw/InvIcon.png", "");
    dir.Write("Tools/Saw/WndIcon.png", "");
    // The folder alone picks the cached list: with other role names the first result is still
    // returned.
    EXPECT_EQ(Quarnel::ParseToolsDirectory(folder, "Other", "Roles"), tools);
    EXPECT_EQ(tools->size(), 2u);

    // Other role names on a folder not yet cached.
    dir.Write("Tools2/Rope/Small.png", "");
    dir.Write("Tools2/Rope/Large.png", "");
    EXPECT_EQ(Quarnel::ParseToolsDirectory(dir / "Tools2", "small", "large")->size(), 1u);
}

// The failed call must leave no entry behind. Once the folder exists, the second call has to scan
// it and find the tool, instead of repeating the failure or returning an empty list.
TEST(ScriptUtilityFunctionsTest, ParseToolsDirectoryOfAMissingFolderThrowsAndCachesNothing)
{
    TempDir dir;
    const std::string folder = dir / "Later";
    EXPECT_THROW(Quarnel::ParseToolsDirectory(folder), std::runtime_error);
    dir.Write("Later/Key/InvIcon.png", "");
    dir.Write("Later/Key/WndIcon.png", "");
    EXPECT_EQ(Quarnel::ParseToolsDirectory(folder)->size(), 1u);
}

} // namespace
