// The helper classes drawing through the GL device: the kit's own sample fonts and textures,
// and the turn of hgeSprite::RenderEx against Gfx_SetTransform.
#include "Kit/Format_hgeFont.h"
#include "Kit/GL/GlTestWindow.h"
#include "Kit/HelperKit.h"
#include "Kit/hgeFont.h"
#include "Kit/hgeSprite.h"
#include "RecordingHge.h"
#include "Support/KitSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class KitDrawing : public testing::Test
{
protected:
    KitDrawing() : m_window(256, 128)
    {
        m_kit.gfx = m_window.gfx.get();
        HelperKit::Substitute(&m_kit);
    }
    ~KitDrawing() override { HelperKit::Substitute(nullptr); }
    void SetUp() override
    {
        if (!m_window.Ready())
            GTEST_SKIP() << "no GL context: " << m_window.Error();
    }
    Graphics& G() { return *m_window.gfx; }

    // How many pixels of the finished frame differ from the background.
    int Painted(DWORD background) const
    {
        int n = 0;
        for (DWORD p : m_window.gfx->GetFinishedFrame())
            n += p != background;
        return n;
    }

    GlTestWindow m_window;
    RecordingHge m_kit;
};
} // namespace

TEST_F(KitDrawing, SampleFontsLoadAndDraw)
{
    SKIP_WITHOUT_KIT_SAMPLES();
    for (const char* name : {"font1.fnt", "font2.fnt", "font3.fnt"}) {
        std::string path = KitSamples::Path(name);
        CFormat_hgeFont font(path.c_str());
        ASSERT_NE(font.GetTexture(), 0u) << name;
        ASSERT_NE(font.GetSprite('A'), nullptr) << name;
        EXPECT_GT(font.GetHeight(), 0) << name;
        EXPECT_GT(font.GetStringWidth("Hello"), 0) << name;
        G().Gfx_BeginScene(0);
        G().Gfx_Clear(0xFF000000);
        font.printf(4, 4, HGETEXT_LEFT, "^1Hello^0 kit");
        G().Gfx_EndScene();
        EXPECT_GT(Painted(0xFF000000), 50) << name;
    }
    EXPECT_TRUE(m_window.errors.empty());
}

TEST_F(KitDrawing, DemoMediaLoadAndBlend)
{
    std::string data = std::string(QUARNEL_SOURCE_DIR) + "/data";
    HTEXTURE tex = G().Texture_Load((data + "/Textures/DemoSprite.png").c_str(), 0, false);
    ASSERT_NE(tex, 0u);
    CFormat_hgeFont font((data + "/Fonts/DemoFont.fnt").c_str());
    ASSERT_NE(font.GetSprite('g'), nullptr);
    hgeSprite orb(tex, 0, 0, 128, 128);
    orb.SetHotSpot(64, 64);
    G().Gfx_BeginScene(0);
    G().Gfx_Clear(0xFF202020);
    orb.RenderEx(64, 64, 0.3f, 0.9f);
    orb.SetColor(0xC0FFFFFF);
    orb.RenderEx(140, 64, 0, 0.7f);
    font.printf(4, 96, HGETEXT_LEFT, "^[color:RGB:255, 200, 80]Quarnel^0 renders");
    G().Gfx_EndScene();
    // The orb's rim is translucent: it blends with the background instead of covering it.
    DWORD rim = m_window.Pixel(64, 64 - 55);
    EXPECT_NE(rim, 0xFF202020u);
    EXPECT_GT(Painted(0xFF202020), 5000);
}

TEST_F(KitDrawing, SampleTexturesLoadAndDraw)
{
    SKIP_WITHOUT_KIT_SAMPLES();
    for (const char* name :
         {"bg.png", "bg2.png", "cursor.png", "objects.png", "particles.png", "zazaka.png", "texture.jpg"}) {
        std::string path = KitSamples::Path(name);
        HTEXTURE tex = G().Texture_Load(path.c_str(), 0, false);
        ASSERT_NE(tex, 0u) << name;
        int w = G().Texture_GetWidth(tex, true), h = G().Texture_GetHeight(tex, true);
        EXPECT_GE(w, 32) << name;
        hgeSprite sprite(tex, 0, 0, float(w), float(h));
        G().Gfx_BeginScene(0);
        G().Gfx_Clear(0xFF000000);
        sprite.RenderStretch(0, 0, 128, 128);
        G().Gfx_EndScene();
        EXPECT_GT(Painted(0xFF000000), 100) << name;
        G().Texture_Free(tex);
    }
}

TEST_F(KitDrawing, RenderExTurnsTheSameWayAsTheTransform)
{
    // A white bar with its hot spot at its left end, turned by 60 degrees two ways: by the
    // sprite itself, and unturned under a transform turning about the same point.
    HTEXTURE tex = G().Texture_Create(1, 1);
    DWORD* p = G().Texture_Lock(tex, false, 0, 0, 0, 0);
    p[0] = 0xFFFFFFFF;
    G().Texture_Unlock(tex);
    hgeSprite bar(tex, 0, 0, 1, 1);
    bar.SetHotSpot(0, 0.5f);
    const float angle = float(M_PI / 3);
    std::vector<DWORD> frames[2];
    for (int way = 0; way < 2; ++way) {
        G().Gfx_BeginScene(0);
        G().Gfx_Clear(0xFF000000);
        if (way == 0)
            bar.RenderEx(64, 64, angle, 40, 4);
        else {
            G().Gfx_SetTransform(64, 64, 0, 0, angle, 1, 1);
            bar.RenderEx(64, 64, 0, 40, 4);
            G().Gfx_SetTransform(0, 0, 0, 0, 0, 0, 0);
        }
        G().Gfx_EndScene();
        frames[way] = G().GetFinishedFrame();
    }
    // 30 pixels along the turned bar: below and right of the centre on screen.
    int x = int(64 + 30 * std::cos(angle)), y = int(64 + 30 * std::sin(angle));
    EXPECT_EQ(frames[0][size_t(y) * 256 + x], 0xFFFFFFFFu);
    EXPECT_EQ(frames[1][size_t(y) * 256 + x], 0xFFFFFFFFu);
    int mirrored = int(64 - 30 * std::sin(angle));
    EXPECT_EQ(frames[0][size_t(mirrored) * 256 + x], 0xFF000000u);
    int differing = 0;
    for (size_t i = 0; i < frames[0].size(); ++i)
        differing += frames[0][i] != frames[1][i];
    EXPECT_LT(differing, 20); // edge pixels may round differently
}
