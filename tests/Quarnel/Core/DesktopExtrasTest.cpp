// The desktop extras against a recording desktop service, in a temporary game folder with
// the engine's save folder beside it: the wallpaper choice by screen size, the copy into
// the save folder, the BMP form, refused names, the refused screen saver and the copy into
// the documents folder.
#include "Quarnel/Core/DesktopExtras.h"

#include "EngineFixture.h"
#include "RecordingDesktop.h"
#include "Quarnel/Render/RenderTestKit.h"
#include "tools/ImageFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// True for a folder as well as a file, since stat succeeds on either; one test below relies on
// this for the documents folder.
bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

class DesktopExtrasTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Startup is not called in these tests, so no managers are needed; the engine is here for
        // the save folder that MakeEngineWith gives it.
        MakeEngineWith<PelfroFramework::CEngine>(nullptr);
        // Without Startup the log has neither path nor header yet, so both are supplied here; the
        // warnings can then be read back through Rows().
        CGameLog::Instance().SetPath(m_saveFolder + "Log.html");
        CGameLog::Instance().WriteSessionHeader();
        // The folder is named but not created, which lets a test tell a refused copy from a
        // written one by whether the folder exists.
        desktop.documents = m_docs.Path() + "/Documents";
        HelperKit::Substitute(&kit);
    }
    void TearDown() override
    {
        HelperKit::Substitute(nullptr);
        EngineFixture::TearDown();
    }
    std::vector<std::string> Warnings() const
    {
        // Rows() yields "Level: text", and rfind with position 0 matches at the start of the row
        // alone, so the word inside a message does not count.
        std::vector<std::string> warnings;
        for (const std::string& row : Rows())
            if (row.rfind("Warning: ", 0) == 0)
                warnings.push_back(row);
        return warnings;
    }

    RecordingDesktop desktop;
    RenderTestKit kit;
    TempDir m_docs;
};

TEST_F(DesktopExtrasTest, WallpaperByScreenSizeIsCopiedIntoTheSaveFolderAndSet)
{
    struct SCase
    {
        int width, height;
        const char* baseFile;
        const char* fourNamesFile;
    };
    // An exact 1024x768 or 800x600 screen has its own picture. 1600x1200 has the same 4:3 ratio
    // but neither size, so it takes the 1280x960 one; 1280x1024 (5:4) and 1920x1080 (16:9) fall
    // through to 1280x800.
    const SCase cases[] = {
        {1024, 768, "Wall-1024x768.bmp", "w1024.bmp"},   {800, 600, "Wall-800x600.bmp", "wsmall.bmp"},
        {1600, 1200, "Wall-1280x960.bmp", "wlarge.bmp"}, {1280, 1024, "Wall-1280x800.bmp", "wother.bmp"},
        {1920, 1080, "Wall-1280x800.bmp", "wother.bmp"},
    };
    // Each picture holds its own name as content, so a copy reveals which source it came from.
    for (const char* name : {"Wall-1024x768.bmp", "Wall-800x600.bmp", "Wall-1280x960.bmp", "Wall-1280x800.bmp",
                             "w1024.bmp", "wsmall.bmp", "wlarge.bmp", "wother.bmp"})
        m_work.Write(std::string("Bonus/") + name, name);
    for (const SCase& c : cases) {
        desktop.width = c.width;
        desktop.height = c.height;
        desktop.wallpapers.clear();
        // The base-name form builds the file name from the screen size, and the backslash must
        // work as a folder separator. Both forms run in one pass, so the desktop records two paths
        // in call order.
        Quarnel::SetSystemWallpaper("Bonus\\Wall");
        Quarnel::SetSystemWallpaper("Bonus/w1024.bmp", "Bonus/wsmall.bmp", "Bonus/wlarge.bmp", "Bonus/wother.bmp");
        const std::vector<std::string> expected = {m_saveFolder + c.baseFile, m_saveFolder + c.fourNamesFile};
        EXPECT_EQ(desktop.wallpapers, expected) << c.width << "x" << c.height;
        // Cutting the save folder off the path leaves the bare file name, which is also the
        // content written above.
        for (const std::string& copy : expected)
            EXPECT_EQ(TempDir::Read(copy), copy.substr(m_saveFolder.size()));
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(DesktopExtrasTest, NoPortalWritesOneWarningAndNothingElse)
{
    m_work.Write("Wall-1024x768.bmp", "image");
    desktop.portal = false;
    Quarnel::SetSystemWallpaper("Wall");
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("The desktop wallpaper cannot be set: no session bus"), std::string::npos);
    // Emptied so that the check below speaks for the missing picture alone.
    desktop.wallpapers.clear();
    Quarnel::SetSystemWallpaper("Missing");
    EXPECT_TRUE(desktop.wallpapers.empty()) << "missing content is not handed to the desktop";
}

TEST_F(DesktopExtrasTest, BmpFormSavesTheImageForTheRatioAndSetsIt)
{
    const std::vector<uint32_t> pixels = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF000000};
    m_work.Write("Bonus/Poster43.png", ImageFiles::Png(3, 2, pixels));
    m_work.Write("Bonus/PosterWide.png", ImageFiles::Png(3, 2, pixels));
    // 1920/1200 is 1.6 rather than 4:3, so the second picture is the one to be chosen.
    desktop.width = 1920;
    desktop.height = 1200;
    EXPECT_TRUE(Quarnel::SetSystemWallpaper("Bonus/Poster43.png", "Bonus/PosterWide.png"));
    ASSERT_EQ(desktop.wallpapers, std::vector<std::string>{m_saveFolder + "PosterWide.bmp"});
    // The copy drops the source folder, swaps the extension for .bmp and must match the reference
    // encoder byte for byte.
    EXPECT_EQ(TempDir::Read(m_saveFolder + "PosterWide.bmp"), ImageFiles::Bmp(3, 2, pixels));

    EXPECT_FALSE(Quarnel::SetSystemWallpaper("Bonus/None1.png", "Bonus/None2.png"));
    EXPECT_EQ(desktop.wallpapers.size(), 1u);
}

TEST_F(DesktopExtrasTest, NamesOutsideTheirFoldersAreRefused)
{
    m_work.Write("Wall-1024x768.bmp", "image");
    m_work.Write("poster.jpg", "poster");
    // This file really exists, so refusing it cannot be put down to missing content.
    const std::string outside = m_docs.Write("secret.txt", "secret");
    // Covers a climb to the parent, an absolute path, a climb hidden behind a subfolder (down one,
    // up two), an empty name and an empty middle part.
    const char* const unsafeSources[] = {"../secret", "/etc/passwd", "Bonus/../../x", "", "a//b"};
    for (const char* name : unsafeSources) {
        Quarnel::SetSystemWallpaper(name);
        Quarnel::SetSystemWallpaper(name, name, name, name);
        EXPECT_FALSE(Quarnel::SetSystemWallpaper(outside, outside)) << "an absolute path even when it exists";
        Quarnel::SaveResourceIntoMyDocumetsFolder(name, "copy.txt");
    }
    // A target must be a plain file name: even a subfolder of the documents folder is turned down,
    // in either slash style.
    const char* const unsafeTargets[] = {"../escaped.txt", "sub/copy.txt", "..", ".", "", "a\\b"};
    for (const char* name : unsafeTargets)
        Quarnel::SaveResourceIntoMyDocumetsFolder("poster.jpg", name);
    EXPECT_TRUE(desktop.wallpapers.empty());
    EXPECT_FALSE(Exists(desktop.documents)) << "nothing was written";
    EXPECT_FALSE(Exists(m_docs.Path() + "/escaped.txt"));
    EXPECT_FALSE(Warnings().empty());
    // Every row must be a refusal; a different warning would mean that a name got past the check
    // and failed later.
    for (const std::string& row : Warnings())
        EXPECT_NE(row.find("refused"), std::string::npos) << row;
}

TEST_F(DesktopExtrasTest, DocumentsCopyReplacesAFileOfThatName)
{
    m_work.Write("Bonus/Poster.jpg", "new poster");
    m_docs.Write("Documents/Poster.jpg", "old poster");
    // Differs from the file on disk in case and slash, yet must find "Bonus/Poster.jpg".
    Quarnel::SaveResourceIntoMyDocumetsFolder("bonus\\poster.jpg", "Poster.jpg");
    EXPECT_EQ(TempDir::Read(desktop.documents + "/Poster.jpg"), "new poster");
    Quarnel::SaveResourceIntoMyDocumetsFolder("Bonus/Missing.jpg", "Poster.jpg");
    EXPECT_EQ(TempDir::Read(desktop.documents + "/Poster.jpg"), "new poster") << "a failed copy keeps the old file";
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(DesktopExtrasTest, ScreenSaverIsLoggedAndRefusedWhateverItsName)
{
    m_work.Write("Saver.exe", "#!/bin/sh\ntouch started\n");
    // The script is made executable so that starting it would really leave the file "started" in
    // the current folder, which the last check looks for.
    chmod((m_work / "Saver.exe").c_str(), 0755);
    for (const char* name : {"Saver.exe", "Saver.SCR", "../x.exe"})
        Quarnel::SetSystemScreenSaver(name);
    ASSERT_EQ(Warnings().size(), 3u);
    EXPECT_NE(Warnings()[2].find("\"../x.exe\""), std::string::npos) << Warnings()[2];
    EXPECT_FALSE(Exists(m_work / "started"));
}

} // namespace
