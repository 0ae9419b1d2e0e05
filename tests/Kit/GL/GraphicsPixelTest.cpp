// Drawing through the GL device into the logical framebuffer, read back after each scene.
#include "Kit/GL/Graphics.h"

#include "Kit/GL/GlTestWindow.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>

namespace {
// Corners run from the top left to the top right, bottom right and bottom left, and the texture
// coordinates span the whole texture once. The second pair of coordinates stays 0, so a test that
// uses tex2 has to fill it in.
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

// Colours are 0xAARRGGBB: shift 0 gives blue, 8 green, 16 red and 24 alpha.
int Channel(DWORD c, int shift)
{
    return int((c >> shift) & 0xFF);
}

// Colour channels equal within one step (rounding of the rasteriser's blend unit).
::testing::AssertionResult Near(DWORD actual, DWORD expected)
{
    // The shifts are 0, 8 and 16, so alpha is not compared.
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > 1) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X, expected 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    return ::testing::AssertionSuccess();
}

// GoogleTest builds a new fixture for each test, so each one has its own window and device, and a
// clamp, filter or clipping setting left behind by one test does not reach the next.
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

    // Texels are given row by row, at most w * h of them, because the list is copied into the
    // locked memory without a length check. The lock's zero rectangle stands for the whole
    // texture.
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

// With no texture there is no texel to add, so the vertex colour must come out unchanged. Adding a
// plain white texel instead would saturate the pixel to white.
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
    // Modulating by 0xFF8000 gives 0x80 * 0xFF / 0xFF = 0x80, 0x40 * 0 = 0 for blue, and 0x80 *
    // 0x80 / 0xFF = 0x40 for green. Adding 0x404040 gives 0xC0, 0xC0 and 0x80.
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
    // Alpha 1 is the smallest nonzero 8-bit value. Together with the quad above it pins the
    // discard to exactly 0, and since the blend replaces the destination, this quad shows in full
    // red despite its low alpha.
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
        // The coordinate u runs from 0 to 2 over four pixels, so the pixel centres sample 0.25,
        // 0.75, 1.25 and 1.75. Wrapping turns 1.25 into 0.25, which is red, while clamping holds
        // it at the blue edge. Pixel 3 is blue either way, so pixel 2 is the one that tells the
        // modes apart.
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
        // The texel centres lie at 0.25 and 0.75, so filtering takes 0.375 of blue and 0.625 of
        // red here, both well above the 0x20 limit. Without filtering 7/16 falls in the first
        // texel, which is pure red.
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
    // The texture is pure green so that a line still drawn through it would lose its red and blue:
    // 0x3366CC would come out as 0x006600.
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
    // The rectangle is x, y, width and height: columns 10 to 14 and rows 20 to 25. The checks
    // below take two opposite corners inside it and the pixels just past its edges, so an error of
    // one pixel or a vertical flip shows.
    G().Gfx_SetClipping(10, 20, 5, 6);
    hgeQuad q = Rect(0, 0, 64, 64, 0xFFFFFFFF);
    G().Gfx_RenderQuad(&q);
    // All zeros lift the clipping, which the quad in the far corner proves within the same scene.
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
    // Relative to the centre the bar covers x 4 to 14 and y -2 to 2. The turn maps (x, y) to (-y,
    // x), so it lands on columns 30 to 33 and rows 36 to 45. Pixel (40, 32) is its place before
    // the turn, and (32, 24) is where a turn the other way would put it.
    hgeQuad q = Rect(36, 30, 10, 4, 0xFFFFFFFF);
    G().Gfx_RenderQuad(&q);
    // An all-zero call, scales included, puts the identity transform back.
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
    // This is the vertex colour of an untextured quad, so its alpha is the source alpha of the
    // blend.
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

// Worked rows: OneOneAdds gives 0x20 + 0x80 = 0xA0 for red. DestColorZeroMultiplies gives 0x80 *
// 0x80 / 0xFF = 0x40. InvSrcColorScreen keeps about half of the background and adds it to the
// source, 0x80 + 0x40 = 0xC0. AlphaAddPlainValue adds half of 0x40 to 0x80, which is 0xA0. The
// names become test name suffixes, so they must stay unique and free of spaces.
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
    // Filling just the upper half makes the picture differ from its mirror image, so a target
    // texture sampled upside down would fail the two pixel checks.
    hgeQuad top = Rect(0, 0, 8, 4, 0xFFFF0000);
    G().Gfx_RenderQuad(&top);
    // The target's scene is ended before the screen's scene begins, and its texture is drawn from
    // only after that.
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
    // Rect leaves the second coordinates at 0, which would sample one point of tex2 everywhere and
    // hide the effect of the scale.
    for (int i = 0; i < 4; ++i) {
        q.v[i].tx2 = q.v[i].tx;
        q.v[i].ty2 = q.v[i].ty;
    }
    G().Gfx_RenderQuad(&q);
    G().Gfx_EndScene();
    // Scale 1 * 1 / (2 * 1) = 0.5: the quad covers only the first half of the second texture.
    EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
    // Pixel 3 has its centre at u = 0.875. Scaled by 0.5 that is 0.4375, still in the red texel;
    // unscaled it would be green. The first texture is white, so it does not alter the result.
    EXPECT_EQ(Pixel(3, 0), 0xFFFF0000u);
}

TEST_F(GraphicsPixel, SnapshotWritesTheFinishedFrameAsBmp)
{
    G().Gfx_BeginScene(0);
    G().Gfx_Clear(0xFF000000);
    // One pixel with three different channel values shows both the row order and the byte order of
    // the file.
    hgeQuad q = Rect(0, 0, 1, 1, 0xFF102030);
    G().Gfx_RenderQuad(&q);
    G().Gfx_EndScene();
    TempDir dir;
    std::string path = dir / "shot.bmp";
    G().System_Snapshot(path.c_str());
    std::string bmp = TempDir::Read(path);
    // The headers take 54 bytes, and each row takes 64 * 3 = 192. BMP rows are padded to a
    // multiple of 4, which 192 already is, so the total is 54 + 12288 = 12342 with no padding.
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
    // The window is 128 by 64 and the logical screen 64 by 64. The height limits the scale to 1,
    // and the spare 64 columns split into two bars of 32.
    EXPECT_FLOAT_EQ(box.scale, 1.0f);
    EXPECT_FLOAT_EQ(box.offsetX, 32.0f);
    EXPECT_FLOAT_EQ(box.offsetY, 0.0f);
}

// Where the 8-bit alpha comes out 0, blending by source alpha onto the destination leaves
// the pixel exactly as it was, with or without the alpha test.
TEST_F(GraphicsPixel, AlphaZeroLeavesThePixelUnderSourceAlphaBlends)
{
    // Texel alpha 1 times vertex alpha 0x40 is 0.25 of a step: 0 in 8 bits.
    HTEXTURE faint = Texture(1, 1, {0x01FFFFFF});
    HTEXTURE clear = Texture(1, 1, {0x00FFFFFF});
    struct Case
    {
        const char* name;
        int blend;
        HTEXTURE tex;
        DWORD colour;
    } cases[] = {
        {"alpha blend, vertex alpha 0", BLEND_DEFAULT, 0, 0x00FFFFFF},
        {"alpha add, vertex alpha 0", BLEND_ALPHAADD, 0, 0x00FFFFFF},
        {"colour add, texel alpha 0", BLEND_COLORADD | BLEND_ALPHABLEND, clear, 0xFFFFFFFF},
        {"alpha blend, faint texel", BLEND_DEFAULT, faint, 0x40FFFFFF},
        {"alpha add, faint texel", BLEND_ALPHAADD, faint, 0x40FFFFFF},
    };
    // In the colour-add case the white texel and vertex colours add up, but the alphas still
    // multiply, 0 * 0xFF = 0, so nothing may show.
    for (const Case& c : cases) {
        G().Gfx_BeginScene(0);
        G().Gfx_Clear(0xFF808080);
        hgeQuad q = Rect(0, 0, 8, 8, c.colour, c.tex, c.blend);
        G().Gfx_RenderQuad(&q);
        G().Gfx_EndScene();
        // The comparison is exact, because Near would let through a change of one step, which is
        // just what a faint alpha could cause.
        EXPECT_EQ(Pixel(4, 4), 0xFF808080u) << c.name;
    }
}

namespace {
// A scene of the features whose pixels depend on the orientation of the framebuffer:
// clipping, a render target's texture, textures, blends reading the destination.
std::vector<DWORD> DrawFeatureScene(GlTestWindow& window)
{
    Graphics& g = *window.gfx;
    HTEXTURE tex = g.Texture_Create(2, 2);
    DWORD* p = g.Texture_Lock(tex, false, 0, 0, 0, 0);
    const DWORD texels[4] = {0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0x40FFFFFF};
    std::copy(texels, texels + 4, p);
    g.Texture_Unlock(tex);
    HTARGET target = g.Target_Create(16, 16, false);
    g.Gfx_BeginScene(target);
    g.Gfx_Clear(0xFF000000);
    // The yellow band is 5 rows of 16, so the target's picture is not symmetric from top to
    // bottom.
    hgeQuad top = Rect(0, 0, 16, 5, 0xFFFFFF00);
    g.Gfx_RenderQuad(&top);
    g.Gfx_EndScene();

    g.Gfx_BeginScene(0);
    g.Gfx_Clear(0xFF203040);
    hgeQuad q = Rect(2, 3, 20, 14, 0xFFFFFFFF, tex);
    g.Gfx_RenderQuad(&q);
    q = Rect(24, 3, 20, 14, 0xFF404040, tex, BLEND_COLORADD | BLEND_ALPHABLEND);
    g.Gfx_RenderQuad(&q);
    q = Rect(40, 40, 20, 20, 0xFFFFFFFF, g.Target_GetTexture(target));
    g.Gfx_RenderQuad(&q);
    q = Rect(10, 10, 30, 30, 0x80FF8000);
    g.Gfx_RenderQuad(&q);
    q = Rect(0, 30, 20, 20, 0xFF6080A0, 0, BLEND_CUSTOM | 0x400 | 0x4000); // destination alpha
    g.Gfx_RenderQuad(&q);
    // The clip covers columns 5 to 34 and rows 44 to 52, off the middle of the screen, so a
    // flipped rectangle would move the cyan band.
    g.Gfx_SetClipping(5, 44, 30, 9);
    q = Rect(0, 0, 64, 64, 0xFF00FFFF);
    g.Gfx_RenderQuad(&q);
    g.Gfx_SetClipping(0, 0, 0, 0);
    g.Gfx_EndScene();
    // The frame is copied out before the target and texture are freed, so the caller can compare
    // it after the window itself is gone.
    std::vector<DWORD> frame = g.GetFinishedFrame();
    g.Target_Free(target);
    g.Texture_Free(tex);
    return frame;
}
} // namespace

TEST(GraphicsWindow, DrawnIntoAWindowOfTheLogicalSizeTheFrameIsTheSame)
{
    std::vector<DWORD> scaled, direct;
    {
        // The default window is twice as wide as the logical screen, so the frame cannot be drawn
        // straight into it. This run gives the reference picture.
        GlTestWindow window(64, 64);
        if (!window.Ready())
            GTEST_SKIP() << "no GL context: " << window.Error();
        EXPECT_FALSE(window.gfx->DrawsIntoWindow());
        scaled = DrawFeatureScene(window);
    }
    {
        GlTestWindow window(64, 64, GraphicsSettings(), 64);
        // The first window has already shown that a context can be had, so a failure here is an
        // error and not a reason to skip.
        ASSERT_TRUE(window.Ready()) << window.Error();
        // Whether drawing goes into the window depends on the back buffer surviving a swap, so one
        // empty scene is finished before the device is asked.
        window.gfx->Gfx_BeginScene(0);
        window.gfx->Gfx_EndScene();
        if (!window.gfx->DrawsIntoWindow())
            GTEST_SKIP() << "this driver does not keep the back buffer across swaps";
        direct = DrawFeatureScene(window);
    }
    ASSERT_EQ(direct.size(), scaled.size());
    int differing = 0;
    // Each differing pixel adds 1, which gives a single failure with a count instead of up to 4096
    // messages.
    for (size_t i = 0; i < direct.size(); ++i)
        differing += direct[i] != scaled[i];
    EXPECT_EQ(differing, 0);
    // The clipped band and the target's yellow top show where they should.
    EXPECT_EQ(direct[size_t(48) * 64 + 10], 0xFF00FFFFu);
    // The 16-row target is stretched to 20 rows from y = 40, so its yellow band covers 5 * 20 / 16
    // = 6.25 rows. Row 42 lies inside it and row 56 in the black below. Fixed values are needed as
    // well, since two equally wrong frames would match each other.
    EXPECT_EQ(direct[size_t(42) * 64 + 50], 0xFFFFFF00u);
    EXPECT_EQ(direct[size_t(56) * 64 + 50], 0xFF000000u);
}

// Under the alpha blend, whatever is not fully opaque still shows the background through,
// whether the texture or the vertex colour lets it, and after the texture was rewritten.
TEST_F(GraphicsPixel, AlphaBlendShowsTheBackgroundThroughAnythingNotOpaque)
{
    HTEXTURE opaque = Texture(2, 1, {0xFFFF0000, 0xFF00FF00});
    HTEXTURE holed = Texture(2, 1, {0xFFFF0000, 0x0000FF00});
    struct Case
    {
        const char* name;
        HTEXTURE tex;
        DWORD colour;
        // The quad is two pixels wide over two texels, so each side shows one texel. At vertex
        // alpha 0x80 red comes out as 0x80 and the blue background keeps 0x7F.
        DWORD left, right;
    } cases[] = {
        {"opaque texture and vertices", opaque, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00},
        {"one transparent texel", holed, 0xFFFFFFFF, 0xFFFF0000, 0xFF0000FF},
        {"half transparent vertices", opaque, 0x80FFFFFF, 0xFF80007F, 0xFF00807F},
        {"untextured, opaque", 0, 0xFFFFFF00, 0xFFFFFF00, 0xFFFFFF00},
        {"untextured, half transparent", 0, 0x80FFFF00, 0xFF80807F, 0xFF80807F},
    };
    for (const Case& c : cases) {
        G().Gfx_BeginScene(0);
        G().Gfx_Clear(0xFF0000FF);
        hgeQuad q = Rect(0, 0, 2, 1, c.colour, c.tex);
        G().Gfx_RenderQuad(&q);
        G().Gfx_EndScene();
        EXPECT_TRUE(Near(Pixel(0, 0), c.left)) << c.name;
        EXPECT_TRUE(Near(Pixel(1, 0), c.right)) << c.name;
    }
    // Drawn opaque once, then a texel made transparent: the next frame blends it.
    DWORD* texels = G().Texture_Lock(opaque, false, 0, 0, 0, 0);
    // Just the second texel is rewritten. Pixel 0 staying red shows that the lock kept the old
    // contents, and pixel 1 turning blue shows that the texture is no longer drawn as opaque,
    // which would have given green.
    texels[1] = 0x0000FF00;
    G().Texture_Unlock(opaque);
    G().Gfx_BeginScene(0);
    G().Gfx_Clear(0xFF0000FF);
    hgeQuad q = Rect(0, 0, 2, 1, 0xFFFFFFFF, opaque);
    G().Gfx_RenderQuad(&q);
    G().Gfx_EndScene();
    EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(Pixel(1, 0), 0xFF0000FFu);
}

// With filtering on, a quad whose texels fall one to one on whole pixels shows each texel
// as it is; off whole pixels, or through a transform that moves it off them, neighbours mix.
TEST_F(GraphicsPixel, FilteringMixesTexelsOnlyOffAOneToOnePlacement)
{
    const DWORD red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, white = 0xFFFFFFFF;
    HTEXTURE tex = Texture(4, 1, {red, green, blue, white});
    G().SetTextureFilter(true);
    const DWORD halfway = 0xFF808000; // red and green, half each
    struct Case
    {
        const char* name;
        // The sum of x and shift is where the quad's left edge ends up on the screen; shift goes
        // in through the transform.
        float x, shift;
        bool mirrored;
        DWORD second; // the quad's second pixel from the left (x 9)
        // Not checked in the halfway cases, which leave it at 0.
        DWORD third;
    } cases[] = {
        {"whole pixels", 8, 0, false, green, blue},
        {"mirrored", 8, 0, true, blue, green},
        {"half a pixel off", 8.5f, 0, false, halfway, 0},
        {"moved half a pixel by the transform", 8, 0.5f, false, halfway, 0},
        {"moved a whole pixel by the transform", 7, 1, false, green, blue},
    };
    for (const Case& c : cases) {
        G().Gfx_BeginScene(0);
        G().Gfx_Clear(0xFF000000);
        G().Gfx_SetTransform(0, 0, c.shift, 0, 0, 1, 1);
        hgeQuad q = Rect(c.x, 0, 4, 1, 0xFFFFFFFF, tex);
        if (c.mirrored)
            for (hgeVertex& v : q.v)
                v.tx = 1 - v.tx;
        G().Gfx_RenderQuad(&q);
        G().Gfx_SetTransform(0, 0, 0, 0, 0, 0, 0);
        G().Gfx_EndScene();
        // At a left edge of 8.5, the centre of pixel 9 lies one texel into the quad, on the border
        // of red and green, so each counts half. Mixing may round, hence Near; one-to-one
        // placements must match exactly.
        if (c.second == halfway)
            EXPECT_TRUE(Near(Pixel(9, 0), halfway)) << c.name;
        else {
            EXPECT_EQ(Pixel(9, 0), c.second) << c.name;
            EXPECT_EQ(Pixel(10, 0), c.third) << c.name;
        }
    }
}

// Quads in plain white draw the texel itself; a tinted quad in the same batch, before or
// after them, still multiplies by its colour.
TEST_F(GraphicsPixel, WhiteAndTintedQuadsOfOneBatchKeepTheirColours)
{
    HTEXTURE tex = Texture(1, 1, {0xFF808040});
    for (bool tintedFirst : {false, true}) {
        G().Gfx_BeginScene(0);
        G().Gfx_Clear(0xFF000000);
        hgeQuad white = Rect(0, 0, 8, 8, 0xFFFFFFFF, tex);
        hgeQuad tinted = Rect(16, 0, 8, 8, 0xFF808080, tex);
        // One corner off white is enough to keep the colour.
        hgeQuad corner = Rect(32, 0, 8, 8, 0xFFFFFFFF, tex);
        // Corner 2 is the bottom right one. Near it, at pixel (38, 6), the interpolated colour is
        // at most 0.375 of white whichever diagonal splits the quad, so red falls to 0x30 or less.
        // Drawn as plain white it would stay at 0x80.
        corner.v[2].col = 0xFF000000;
        hgeQuad* order[3] = {&white, &tinted, &corner};
        // Swapping the first two puts the tinted quad ahead of the white one, so a choice made
        // from the first quad of a batch would show up in one of the two rounds.
        if (tintedFirst)
            std::swap(order[0], order[1]);
        for (hgeQuad* q : order)
            G().Gfx_RenderQuad(q);
        // A white quad without a texture follows the textured ones; if it were drawn with their
        // texture it would show 0x808040.
        hgeQuad untextured = Rect(48, 0, 8, 8, 0xFFFFFFFF);
        G().Gfx_RenderQuad(&untextured);
        G().Gfx_EndScene();
        EXPECT_EQ(Pixel(4, 4), 0xFF808040u) << tintedFirst;
        EXPECT_TRUE(Near(Pixel(20, 4), 0xFF404020)) << tintedFirst;
        EXPECT_LT(Channel(Pixel(38, 6), 16), 0x40) << tintedFirst;
        EXPECT_EQ(Pixel(52, 4), 0xFFFFFFFFu) << tintedFirst;
    }
}
