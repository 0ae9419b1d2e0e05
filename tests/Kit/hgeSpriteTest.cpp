// Sprite corners, texture coordinates, flips and the second texture's offsets, recorded by a
// kit object whose graphics run on a recording device.
#include "Kit/hgeSprite.h"

#include "Kit/GL/RecordingRenderDevice.h"
#include "Kit/HelperKit.h"
#include "RecordingHge.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// The kit object is substituted before a test body creates a sprite. Sprites are locals of the
// test bodies, so they are gone before the destructor takes the kit away.
class SpriteTest : public testing::Test
{
protected:
    SpriteTest() : m_gfx(GraphicsServices())
    {
        m_gfx.InitiateWithDevice(std::make_unique<RecordingRenderDevice>(), GraphicsSettings());
        m_kit.gfx = &m_gfx;
        HelperKit::Substitute(&m_kit);
        // The sides differ, so dividing by the wrong one shows: 8 / 64 is 0.125, but 8 / 32 would
        // be 0.25.
        m_tex = m_gfx.Texture_Create(64, 32);
        m_tex2 = m_gfx.Texture_Create(16, 8);
    }
    ~SpriteTest() override { HelperKit::Substitute(nullptr); }

    const hgeQuad& Last() const { return m_kit.quads.back(); }

    // Declared before m_kit, which points to it: members are destroyed in reverse order, so the
    // graphics outlive the kit object.
    Graphics m_gfx;
    RecordingHge m_kit;
    HTEXTURE m_tex = 0, m_tex2 = 0;
};

// xy must hold eight numbers, an x and y pair for each corner, since the length is not checked. An
// unturned sprite runs top-left, top-right, bottom-right, bottom-left. The tolerance absorbs the
// rounding of turned corners.
void ExpectCorners(const hgeQuad& q, std::initializer_list<float> xy)
{
    const float* p = xy.begin();
    for (int i = 0; i < 4; ++i, p += 2) {
        EXPECT_NEAR(q.v[i].x, p[0], 1e-4) << "corner " << i;
        EXPECT_NEAR(q.v[i].y, p[1], 1e-4) << "corner " << i;
    }
}

void ExpectUv(const hgeQuad& q, std::initializer_list<float> uv)
{
    const float* p = uv.begin();
    for (int i = 0; i < 4; ++i, p += 2) {
        EXPECT_FLOAT_EQ(q.v[i].tx, p[0]) << "corner " << i;
        EXPECT_FLOAT_EQ(q.v[i].ty, p[1]) << "corner " << i;
    }
}
} // namespace

TEST_F(SpriteTest, ConstructorNormalisesTheRectangle)
{
    hgeSprite s(m_tex, 8, 4, 16, 8);
    const hgeQuad& q = s.GetQuad();
    // Left is 8 / 64, top 4 / 32, right (8 + 16) / 64 and bottom (4 + 8) / 32.
    ExpectUv(q, {0.125f, 0.125f, 0.375f, 0.125f, 0.375f, 0.375f, 0.125f, 0.375f});
    for (const hgeVertex& v : q.v) {
        EXPECT_EQ(v.col, 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(v.z, 0.5f);
        EXPECT_FLOAT_EQ(v.tx2, 0.0f);
    }
    EXPECT_EQ(q.blend, BLEND_DEFAULT);
    EXPECT_EQ(q.tex2, 0u);
    // Without a texture the rectangle is taken over as it is (size 1.0).
    hgeSprite bare(0, 2, 3, 4, 5);
    ExpectUv(bare.GetQuad(), {2, 3, 6, 3, 6, 8, 2, 8});
}

TEST_F(SpriteTest, RenderCallsPlaceTheCorners)
{
    hgeSprite s(m_tex, 0, 0, 20, 10);
    s.SetHotSpot(5, 2);
    s.Render(100, 50);
    ExpectCorners(Last(), {95, 48, 115, 48, 115, 58, 95, 58});
    s.RenderEx(100, 50, 0, 2); // vertical scale 0: same as horizontal
    ExpectCorners(Last(), {90, 46, 130, 46, 130, 66, 90, 66});
    // A quarter turn maps an offset (x, y) from the hot spot to (-y, x): corner 0 at (-5, -2) goes
    // to (2, -5), which is (102, 45) on screen.
    s.RenderEx(100, 50, float(M_PI / 2), 1, 1);
    // Turned a quarter clockwise on screen: the top-left corner goes to the top right.
    ExpectCorners(Last(), {102, 45, 102, 65, 92, 65, 92, 45});
    // The two opposite corners are given directly, so the hot spot set above plays no part.
    s.RenderStretch(1, 2, 3, 4);
    ExpectCorners(Last(), {1, 2, 3, 2, 3, 4, 1, 4});
    s.Render4V(1, 2, 3, 4, 5, 6, 7, 8);
    ExpectCorners(Last(), {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(m_kit.quads.size(), 5u);
}

struct FlipCase
{
    const char* name;
    bool x, y, hotSpot;
    std::vector<float> uv; // corners 0..3
    float hotX, hotY;
};

class SpriteFlip : public SpriteTest, public testing::WithParamInterface<FlipCase>
{
};

TEST_P(SpriteFlip, SwapsCoordinatesAndMirrorsTheHotSpot)
{
    const FlipCase& c = GetParam();
    hgeSprite s(m_tex, 0, 0, 32, 16); // u 0..0.5, v 0..0.5
    s.SetHotSpot(4, 2);
    s.SetTexture2(m_tex2, 0, 0, 16, 8);
    s.SetFlip(c.x, c.y, c.hotSpot);
    // Bound once and read again after later calls, so the checks below need GetQuad to return a
    // reference to the sprite's own quad, not a copy.
    const hgeQuad& q = s.GetQuad();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(q.v[i].tx, c.uv[size_t(i) * 2]) << i;
        EXPECT_FLOAT_EQ(q.v[i].ty, c.uv[size_t(i) * 2 + 1]) << i;
    }
    // The second texture keeps its orientation.
    EXPECT_FLOAT_EQ(q.v[0].tx2, 0.0f);
    EXPECT_FLOAT_EQ(q.v[2].ty2, 1.0f);
    float hx, hy;
    s.GetHotSpot(&hx, &hy);
    EXPECT_FLOAT_EQ(hx, c.hotX);
    EXPECT_FLOAT_EQ(hy, c.hotY);
    // A new rectangle keeps the flips; flipping back restores everything.
    s.SetTextureRect(0, 0, 32, 16);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(q.v[i].tx, c.uv[size_t(i) * 2]) << i;
    // The hot spot flag is the same as in the first call, so a mirrored spot is mirrored back: 32
    // - 28 = 4 and 16 - 14 = 2.
    s.SetFlip(false, false, c.hotSpot);
    ExpectUv(q, {0, 0, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f});
    s.GetHotSpot(&hx, &hy);
    EXPECT_FLOAT_EQ(hx, 4);
    EXPECT_FLOAT_EQ(hy, 2);
}

// Flipping in x swaps the left and right u, flipping in y the top and bottom v. With the flag set,
// the spot (4, 2) of the 32 by 16 sprite moves to 32 - 4 = 28 and 16 - 2 = 14, but only along a
// flipped axis.
INSTANTIATE_TEST_SUITE_P(
    Table, SpriteFlip,
    testing::Values(FlipCase{"X", true, false, false, {0.5f, 0, 0, 0, 0, 0.5f, 0.5f, 0.5f}, 4, 2},
                    FlipCase{"Y", false, true, false, {0, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0}, 4, 2},
                    FlipCase{"Both", true, true, false, {0.5f, 0.5f, 0, 0.5f, 0, 0, 0.5f, 0}, 4, 2},
                    FlipCase{"XWithHotSpot", true, false, true, {0.5f, 0, 0, 0, 0, 0.5f, 0.5f, 0.5f}, 28, 2},
                    FlipCase{"BothWithHotSpot", true, true, true, {0.5f, 0.5f, 0, 0.5f, 0, 0, 0.5f, 0}, 28, 14}),
    [](const testing::TestParamInfo<FlipCase>& info) { return std::string(info.param.name); });

TEST_F(SpriteTest, SecondTextureCoordinatesAndOffsets)
{
    hgeSprite s(m_tex, 0, 0, 32, 16);
    s.SetTexture2(m_tex2, 4, 2, 8, 4);
    const hgeQuad& q = s.GetQuad();
    // The rectangle is divided by the second texture's own size, 16 by 8: 4 / 16 and 2 / 8 here,
    // then 12 / 16 and 6 / 8 for the opposite corner.
    EXPECT_FLOAT_EQ(q.v[0].tx2, 0.25f);
    EXPECT_FLOAT_EQ(q.v[0].ty2, 0.25f);
    EXPECT_FLOAT_EQ(q.v[2].tx2, 0.75f);
    EXPECT_FLOAT_EQ(q.v[2].ty2, 0.75f);
    s.SetTexture2Pos(8, 4);
    float px, py;
    s.GetTexture2Pos(&px, &py);
    EXPECT_FLOAT_EQ(px, 8);
    EXPECT_FLOAT_EQ(py, 4);

    s.Render(0, 0);
    EXPECT_FLOAT_EQ(Last().tex2OffsetX, 8.0f / 16.0f);
    EXPECT_FLOAT_EQ(Last().tex2OffsetY, 4.0f / 8.0f);

    // RenderEx turns the offset vector with the sprite.
    s.RenderEx(0, 0, float(M_PI / 2));
    // The turn applies to the offset after the division: (0.5, 0.5) becomes (-0.5, 0.5). Turning
    // the pixels (8, 4) first would give (-4, 8), hence -0.25 and 1.
    EXPECT_NEAR(Last().tex2OffsetX, -0.5f, 1e-6);
    EXPECT_NEAR(Last().tex2OffsetY, 0.5f, 1e-6);

    // Stretched to twice the size: k = 64 * 0.5 / 64 = 0.5 in x, 32 * 0.5 / 32 in y.
    s.RenderStretch(0, 0, 64, 32);
    EXPECT_FLOAT_EQ(Last().tex2OffsetX, 0.5f * 8 / 16);
    EXPECT_FLOAT_EQ(Last().tex2OffsetY, 0.5f * 4 / 8);
    // Drawn 16 by 8, half the sprite's size, so k = 64 * 0.5 / 16 = 2 and the offset is 2 * 8 / 16
    // = 1.
    s.Render4V(0, 0, 16, 0, 16, 8, 0, 8);
    EXPECT_FLOAT_EQ(Last().tex2OffsetX, 2.0f * 8 / 16);
    EXPECT_FLOAT_EQ(Last().tex2OffsetY, 2.0f * 4 / 8);
    // Without a second texture the offsets are left alone.
    hgeSprite plain(m_tex, 0, 0, 8, 8);
    plain.SetTexture2Pos(5, 5);
    plain.Render(0, 0);
    EXPECT_FLOAT_EQ(Last().tex2OffsetX, 0.0f);
}

TEST_F(SpriteTest, CopiesTakeTheirOwnKitReference)
{
    {
        hgeSprite s(m_tex, 0, 0, 8, 8);
        s.SetTexture2(m_tex2, 0, 0, 4, 4);
        s.SetTexture2Pos(3, 1);
        hgeSprite copy(s);
        float px, py;
        copy.GetTexture2Pos(&px, &py);
        EXPECT_FLOAT_EQ(px, 3);
        EXPECT_EQ(copy.GetTexture2(), m_tex2);
    }
    // Read after the inner scope, when both sprites are destroyed: one release for the original
    // and one for the copy.
    EXPECT_EQ(m_kit.releases, 2);
}

TEST_F(SpriteTest, ColourZAndBoundingBoxes)
{
    hgeSprite s(m_tex, 0, 0, 10, 20);
    s.SetColor(0xFF00FF00, 2);
    EXPECT_EQ(s.GetColor(2), 0xFF00FF00u);
    EXPECT_EQ(s.GetColor(0), 0xFFFFFFFFu);
    s.SetColor(0x80000000);
    EXPECT_EQ(s.GetColor(3), 0x80000000u);
    s.SetZ(0.25f);
    EXPECT_FLOAT_EQ(s.GetZ(1), 0.25f);
    s.SetHotSpot(5, 10);
    hgeRect r;
    s.GetBoundingBox(100, 100, &r);
    EXPECT_FLOAT_EQ(r.x1, 95);
    EXPECT_FLOAT_EQ(r.y2, 110);
    // About the hot spot the sprite spans -5 to 5 in x and -10 to 10 in y. A quarter turn
    // exchanges the two spans.
    s.GetBoundingBoxEx(0, 0, float(M_PI / 2), 1, 1, &r);
    EXPECT_NEAR(r.x1, -10, 1e-4);
    EXPECT_NEAR(r.x2, 10, 1e-4);
    EXPECT_NEAR(r.y1, -5, 1e-4);
    EXPECT_NEAR(r.y2, 5, 1e-4);
}
