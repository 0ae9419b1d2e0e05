// The sprite and the font through the process's kit object (hgeCreate), drawn into the
// logical screen and read back from a snapshot.
#include "Kit/HGE.h"

#include "Kit/hgeFont.h"
#include "Kit/hgeSprite.h"
#include "KitReference.h"
#include "Support/KitSamples.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {
// The pixel at (x, y) of a 24-bit bottom-up BMP, as 0xRRGGBB.
uint32_t BmpPixel(const std::string& bmp, int width, int height, int x, int y)
{
    size_t row = (size_t(width) * 3 + 3) & ~size_t(3);
    size_t at = 54 + size_t(height - 1 - y) * row + size_t(x) * 3;
    return uint32_t((unsigned char)bmp.at(at + 2)) << 16 | uint32_t((unsigned char)bmp.at(at + 1)) << 8 |
           (unsigned char)bmp.at(at);
}
} // namespace

TEST(HelperClassesThroughKit, SpriteAndFontDrawWithATextureLoadedOnAnotherThread)
{
    SKIP_WITHOUT_KIT_SAMPLES();
    TempDir dir;
    KitReference kit;
    ASSERT_NE(kit.Get(), nullptr);
    kit->System_SetState(HGE_WINDOWED, true);
    kit->System_SetState(HGE_SCREENWIDTH, 320);
    kit->System_SetState(HGE_SCREENHEIGHT, 240);
    kit->System_SetState(HGE_LOGFILE, (dir / "app.log").c_str());
    if (!kit->System_Initiate()) {
        GTEST_SKIP() << "no window: " << kit->System_GetErrorMessage();
    }
    // A texture loaded on another thread is decoded there and uploaded at its first bind.
    HTEXTURE tex = 0;
    std::string font = KitSamples::Path("font1.fnt");
    std::thread worker([&] { tex = kit->Texture_Load(KitSamples::Path("bg.png").c_str()); });
    worker.join();
    ASSERT_NE(tex, 0u);
    {
        hgeSprite red(0, 0, 0, 40, 30);
        red.SetColor(0xFFFF0000);
        hgeSprite textured(tex, 0, 0, 64, 64);
        hgeFont text(font.c_str());
        ASSERT_TRUE(kit->Gfx_BeginScene());
        kit->Gfx_Clear(0xFF000000);
        red.Render(10, 10);
        textured.Render(200, 100);
        text.printf(10, 200, HGETEXT_LEFT, "%s", "kit");
        kit->Gfx_EndScene();
    }
    std::string shot = dir / "shot.bmp";
    kit->System_Snapshot(shot.c_str());
    std::string bmp = TempDir::Read(shot);
    ASSERT_EQ(bmp.size(), 54u + 320u * 3u * 240u);
    EXPECT_EQ(BmpPixel(bmp, 320, 240, 20, 20), 0xFF0000u);
    EXPECT_EQ(BmpPixel(bmp, 320, 240, 60, 60), 0x000000u);
    EXPECT_NE(BmpPixel(bmp, 320, 240, 230, 130), 0x000000u);
    int lit = 0;
    for (int y = 200; y < 230; ++y)
        for (int x = 10; x < 60; ++x)
            lit += BmpPixel(bmp, 320, 240, x, y) != 0;
    EXPECT_GT(lit, 20);
    kit->Texture_Free(tex);
    kit->System_Shutdown();
}
