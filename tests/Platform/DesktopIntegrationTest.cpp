// The default desktop service's parsers and display modes (no session bus is reached in tests).
#include "Platform/DesktopIntegration.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DesktopIntegrationTest, DocumentsDirAndFileUris)
{
    EXPECT_EQ(Platform::ParseDocumentsDir("# c\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs/\"\n",
                                          "/home/u"),
              "/home/u/Docs");
    EXPECT_EQ(Platform::ParseDocumentsDir("XDG_DOCUMENTS_DIR=\"relative\"\n", "/home/u"), "");
    EXPECT_EQ(Platform::ParseDocumentsDir("", "/home/u"), "");
    EXPECT_EQ(Platform::FileUri("/home/u/My Game/wall#1.bmp"), "file:///home/u/My%20Game/wall%231.bmp");
}

} // namespace

namespace {

// SDL's dummy driver has one display mode, XRGB8888, which SDL counts as 24 bits: four
// bytes a pixel, a 32-bit mode. (The offscreen driver lists no real mode.)
TEST(DesktopIntegrationTest, DisplayModesCountEachPixelsStorage)
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        GTEST_SKIP() << "video is already up with another driver";
    Platform::DesktopIntegration desktop;
    std::vector<Platform::SDisplayMode> modes = {{1, 1, 1}};
    EXPECT_FALSE(desktop.GetDisplayModes(modes)) << "read only while video is up";
    EXPECT_TRUE(modes.empty());

    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_DisplayMode first{};
    const bool read = up && desktop.GetDisplayModes(modes);
    const bool listed = up && SDL_GetDisplayMode(0, 0, &first) == 0;
    if (up)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!up)
        GTEST_SKIP() << "no dummy video driver: " << SDL_GetError();
    EXPECT_TRUE(read);
    ASSERT_TRUE(listed);
    ASSERT_EQ(first.format, static_cast<Uint32>(SDL_PIXELFORMAT_RGB888));
    ASSERT_EQ(SDL_BITSPERPIXEL(first.format), 24u);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].width, first.w);
    EXPECT_EQ(modes[0].height, first.h);
    EXPECT_EQ(modes[0].bitsPerPixel, 32);
}

} // namespace
