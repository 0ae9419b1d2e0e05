// Drawing through the GL device into the logical framebuffer, read back after each scene.
#include "Kit/GL/Graphics.h"

#include "Kit/GL/GlTestWindow.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {
hgeQuad Rect(float x, float y, float w, float h, DWORD col, HTEXTURE tex = 0, int blend = BLEND_DEFAULT)
{
    hgeQuad q;
    q.tex = tex;
    q.blend = blend;
    const float xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i)
        q.v[i] = hgeVertex{xs[i], ys[i], 0.5f, col, us[i], vs[i], 0, 0};
    return q;
}

int Channel(DWORD c, int shift)
{
    return int((c >> shift) & 0xFF);
}

// Colour channels equal within one step (rounding of the rasteriser's blend unit).
::testing::AssertionResult Near(DWORD actual, DWORD expected)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > 1) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X, expected 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    return ::testing::AssertionSuccess();
}

class GraphicsPixel : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_window.Ready())
            GTEST_SKIP() << "no GL context: " << m_window.Error();
    }
    Graphics& G() { return *m_window.gfx; }
    DWORD Pixel(int x, int y) const { return m_window.Pixel(x, y); }

    HTEXTURE Texture(int w, int h, std::initializer_list<DWORD> texels)
    {
        HTEXTURE tex = G().Texture_Create(w, h);
        DWORD* p = G().Texture_Lock(tex, false, 0, 0, 0, 0);
        std::copy(texels.begin(), texels.end(), p);
        G().Texture_Unlock(tex);
        return tex;
    }

    GlTestWindow m_window;
};
} // namespace

TEST_F(GraphicsPixel, VertexColourByteOrderAndBackgroundHasNoAlpha)
{
    G().Gfx_BeginScene(0);
    G().Gfx_Clear(0x00203040);
    hgeQuad q = Rect(0, 0, 8, 8, 0xFF112233);
    G().Gfx_RenderQuad(&q);
    G().Gfx_EndScene();
    EXPECT_EQ(Pixel(3, 3), 0xFF112233u);
    // The screen keeps no alpha: it reads back opaque.
    EXPECT_EQ(Pixel(20, 20), 0xFF203040u);
}

TEST_F(GraphicsPixel, UntexturedQuadWithColorAddShowsItsColour)
{
    G().Gfx_BeginScene(0);
    G().Gfx_Clear(0xFF000000);
    hgeQuad q = Rect(0, 0, 8, 8, 0xFF405060, 0, BLEND_COLORADD | BLEND_ALPHABLEND);
    G().Gfx_RenderQuad(&q);
    G().Gfx_EndScene();
    EXPECT_EQ(Pixel(2, 2), 0xFF405060u);
}

TEST_F(GraphicsPixel, TexturedModulateAndAdd)
{
    HTEXTURE tex = Texture(1, 1, {0xFF808040});
    G().Gfx_BeginScene(0);
    G().Gfx_Clear(0xFF000000);
    hgeQuad mul = Rect(0, 0, 8, 8, 0xFFFF8000, tex);
    hgeQuad add = Rect(8, 0, 8, 8, 0xFF404040, tex, BLEND_COLORADD | BLEND_ALPHABLEND);
    G().Gfx_RenderQuad(&mul);
    G().Gfx_RenderQuad(&add);
    G().Gfx_EndScene();
    EXPECT_TRUE(Near(Pixel(2, 2), 0xFF804000));
    EXPECT_TRUE(Near(Pixel(10, 2), 0xFFC0C080));
}

TEST_F(GraphicsPixel, AlphaZeroIsDiscardedEvenWhereTheBlendWouldWrite)
{
    G().Gfx_BeginScene(0);
    G().Gfx_Clear(0xFF0000FF);
    // ONE / ZERO would overwrite the background with the source colour.
    hgeQuad q = Rect(0, 0, 8, 8, 0x00FF0000, 0, BLEND_CUSTOM | 0x20 | 0x4000);
    hgeQuad kept = Rect(8, 0, 8, 8, 0x01FF0000, 0, BLEND_CUSTOM | 0x20 | 0x4000);
    G().Gfx_RenderQuad(&q);
    G().Gfx_RenderQuad(&kept);
    G().Gfx_EndScene();
    EXPECT_EQ(Pixel(3, 3), 0xFF0000FFu);
    EXPECT_EQ(Pixel(11, 3), 0xFFFF0000u);
}

TEST_F(GraphicsPixel, ClampAgainstWrap)
{
    HTEXTURE tex = Texture(2, 1, {0xFFFF0000, 0xFF0000FF});
    for (bool clamp : {false, true}) {
        G().SetTextureClamp(clamp);
        G().Gfx_BeginScene(0);
        G().Gfx_Clear(0xFF000000);
        hgeQuad q = Rect(0, 0, 4, 1, 0xFFFFFFFF, tex);
        q.v[1].tx = q.v[2].tx = 2.0f;
        G().Gfx_RenderQuad(&q);
        G().Gfx_EndScene();
        EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u) << clamp;
        EXPECT_EQ(Pixel(1, 0), 0xFF0000FFu) << clamp;
        EXPECT_EQ(Pixel(2, 0), clamp ? 0xFF0000FFu : 0xFFFF0000u) << clamp;
        EXPECT_EQ(Pixel(3, 0), 0xFF0000FFu) << clamp;
    }
}

TEST_F(GraphicsPixel, FilterBlendsNeighbouringTexelsOnlyWhenOn)
{
    HTEXTURE tex = Texture(2, 1, {0xFFFF0000, 0xFF0000FF});
    for (bool filter : {false, true}) {
        G().SetTextureFilter(filter);
        G().SetTextureClamp(true);
        G().Gfx_BeginScene(0);
        G().Gfx_Clear(0xFF000000);
        hgeQuad q = Rect(0, 0, 8, 1, 0xFFFFFFFF, tex);
        G().Gfx_RenderQuad(&q);
        G().Gfx_EndScene();
        DWORD middle = Pixel(3, 0); // u = 7/16: between the two texel centres
        if (filter) {
            EXPECT_GT(Channel(middle, 0), 0x20);
            EXPECT_GT(Channel(middle, 16), 0x20);
        } else
            EXPECT_EQ(middle, 0xFFFF0000u);
    }
}

TEST_F(GraphicsPixel, LinesDrawInTheirColour)
{
    HTEXTURE tex = Texture(1, 1, {0xFF00FF00});
    G().Gfx_BeginScene(0);
    G().Gfx_Clear(0xFF000000);
    hgeQuad q = Rect(0, 0, 4, 4, 0xFFFFFFFF, tex);
    G().Gfx_RenderQuad(&q);
    // A line after a textured quad draws untextured, in its own colour.
    G().Gfx_RenderLine(10, 20.5f, 30, 20.5f, 0xFF3366CC, 0.5f);
    G().Gfx_EndScene();
    EXPECT_EQ(Pixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(Pixel(20, 20), 0xFF3366CCu);
    EXPECT_EQ(Pixel(20, 22), 0xFF000000u);
}

TEST_F(GraphicsPixel, ClippingLimitsDrawingUntilReset)
{
    G().Gfx_BeginScene(0);
    G().Gfx_Clear(0xFF000000);
    G().Gfx_SetClipping(10, 20, 5, 6);
    hgeQuad q = Rect(0, 0, 64, 64, 0xFFFFFFFF);
    G().Gfx_RenderQuad(&q);
    G().Gfx_SetClipping(0, 0, 0, 0);
    hgeQuad corner = Rect(60, 60, 4, 4, 0xFF00FF00);
    G().Gfx_RenderQuad(&corner);
    G().Gfx_EndScene();
    EXPECT_EQ(Pixel(10, 20), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(14, 25), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(9, 20), 0xFF000000u);
    EXPECT_EQ(Pixel(15, 25), 0xFF000000u);
    EXPECT_EQ(Pixel(10, 26), 0xFF000000u);
    EXPECT_EQ(Pixel(10, 19), 0xFF000000u);
    EXPECT_EQ(Pixel(62, 62), 0xFF00FF00u);
}

TEST_F(GraphicsPixel, TransformTurnsClockwiseOnScreen)
{
    G().Gfx_BeginScene(0);
    G().Gfx_Clear(0xFF000000);
    // A bar to the right of the centre (32, 32), turned by +90 degrees, hangs below it.
    G().Gfx_SetTransform(32, 32, 0, 0, float(M_PI / 2), 1, 1);
    hgeQuad q = Rect(36, 30, 10, 4, 0xFFFFFFFF);
    G().Gfx_RenderQuad(&q);
    G().Gfx_SetTransform(0, 0, 0, 0, 0, 0, 0);
    G().Gfx_EndScene();
    EXPECT_EQ(Pixel(32, 40), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(40, 32), 0xFF000000u);
    EXPECT_EQ(Pixel(32, 24), 0xFF000000u);
}

// Custom blend values against a background of 0x808080 and a source of 0xFFFFFF.
struct CustomBlendCase
{
    const char* name;
    int blend;
    DWORD source;
    DWORD expected;
};

class GraphicsCustomBlend : public GraphicsPixel, public testing::WithParamInterface<CustomBlendCase>
{
};

TEST_P(GraphicsCustomBlend, ResultingPixel)
{
    const CustomBlendCase& c = GetParam();
    G().Gfx_BeginScene(0);
    G().Gfx_Clear(0xFF808080);
    hgeQuad q = Rect(0, 0, 8, 8, c.source, 0, c.blend);
    G().Gfx_RenderQuad(&q);
    G().Gfx_EndScene();
    EXPECT_TRUE(Near(Pixel(4, 4), c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, GraphicsCustomBlend,
    testing::Values(CustomBlendCase{"CustomAloneIsAlphaBlend", BLEND_CUSTOM, 0x80FFFFFF, 0xFFBFBFBF},
                    CustomBlendCase{"OneOneAdds", BLEND_CUSTOM | 0x20 | 0x8000, 0xFF204060, 0xFFA0C0E0},
                    CustomBlendCase{"ZeroOneKeeps", BLEND_CUSTOM | 0x10 | 0x8000, 0xFFFFFFFF, 0xFF808080},
                    CustomBlendCase{"OneZeroReplaces", BLEND_CUSTOM | 0x20 | 0x4000, 0x80204060, 0xFF204060},
                    CustomBlendCase{"DestColorZeroMultiplies", BLEND_CUSTOM | 0x1000 | 0x4000, 0xFF8040FF, 0xFF402080},
                    CustomBlendCase{"ZeroSrcColorMultiplies", BLEND_CUSTOM | 0x10 | 0x10000, 0xFF8040FF, 0xFF402080},
                    // The screen has no alpha: destination alpha reads 1.
                    CustomBlendCase{"DestAlphaIsOne", BLEND_CUSTOM | 0x400 | 0x4000, 0xFF204060, 0xFF204060},
                    CustomBlendCase{"InvDestAlphaIsZero", BLEND_CUSTOM | 0x800 | 0x8000, 0xFF204060, 0xFF808080},
                    CustomBlendCase{"InvSrcColorScreen", BLEND_CUSTOM | 0x20 | 0x20000, 0xFF808080, 0xFFC0C0C0},
                    CustomBlendCase{"AlphaAddPlainValue", BLEND_ALPHAADD, 0x80404040, 0xFFA0A0A0}),
    [](const testing::TestParamInfo<CustomBlendCase>& info) { return std::string(info.param.name); });

TEST_F(GraphicsPixel, TargetTextureDrawsWhatWasRenderedIntoIt)
{
    HTARGET target = G().Target_Create(8, 8, false);
    ASSERT_NE(target, 0u);
    ASSERT_TRUE(G().Gfx_BeginScene(target));
    G().Gfx_Clear(0xFF000000);
    hgeQuad top = Rect(0, 0, 8, 4, 0xFFFF0000);
    G().Gfx_RenderQuad(&top);
    G().Gfx_EndScene();
    ASSERT_TRUE(G().Gfx_BeginScene(0));
    G().Gfx_Clear(0xFF000000);
    hgeQuad q = Rect(0, 0, 8, 8, 0xFFFFFFFF, G().Target_GetTexture(target));
    G().Gfx_RenderQuad(&q);
    G().Gfx_EndScene();
    EXPECT_EQ(Pixel(2, 1), 0xFFFF0000u);
    EXPECT_EQ(Pixel(2, 6), 0xFF000000u);
    G().Target_Free(target);
}

TEST_F(GraphicsPixel, StageTwoModulatesThroughItsMatrix)
{
    HTEXTURE tex = Texture(1, 1, {0xFFFFFFFF});
    HTEXTURE tex2 = Texture(2, 1, {0xFFFF0000, 0xFF00FF00});
    G().Gfx_BeginScene(0);
    G().Gfx_Clear(0xFF000000);
    hgeQuad q = Rect(0, 0, 4, 1, 0xFFFFFFFF, tex);
    q.tex2 = tex2;
    for (int i = 0; i < 4; ++i) {
        q.v[i].tx2 = q.v[i].tx;
        q.v[i].ty2 = q.v[i].ty;
    }
    G().Gfx_RenderQuad(&q);
    G().Gfx_EndScene();
    // Scale 1 * 1 / (2 * 1) = 0.5: the quad covers only the first half of the second texture.
    EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(Pixel(3, 0), 0xFFFF0000u);
}

TEST_F(GraphicsPixel, SnapshotWritesTheFinishedFrameAsBmp)
{
    G().Gfx_BeginScene(0);
    G().Gfx_Clear(0xFF000000);
    hgeQuad q = Rect(0, 0, 1, 1, 0xFF102030);
    G().Gfx_RenderQuad(&q);
    G().Gfx_EndScene();
    TempDir dir;
    std::string path = dir / "shot.bmp";
    G().System_Snapshot(path.c_str());
    std::string bmp = TempDir::Read(path);
    ASSERT_EQ(bmp.size(), 54u + 64u * 3u * 64u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // Rows are stored bottom-up: the top-left pixel starts the last row, B, G, R.
    size_t topLeft = 54 + size_t(63) * 64 * 3;
    EXPECT_EQ((unsigned char)bmp[topLeft], 0x30);
    EXPECT_EQ((unsigned char)bmp[topLeft + 1], 0x20);
    EXPECT_EQ((unsigned char)bmp[topLeft + 2], 0x10);
}

TEST_F(GraphicsPixel, LetterboxFitsTheWindow)
{
    // The window is twice as wide as the logical screen: bars left and right.
    Letterbox box = G().GetLetterbox();
    EXPECT_FLOAT_EQ(box.scale, 1.0f);
    EXPECT_FLOAT_EQ(box.offsetX, 32.0f);
    EXPECT_FLOAT_EQ(box.offsetY, 0.0f);
}
