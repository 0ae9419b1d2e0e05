// Pixel hit tests against a sprite frame on a texture's CPU copy: placement (position,
// rotation, scale, hot spot), the frame's edges, zero scales, flips and points outside.
#include "Quarnel/Render/PixelHitTest.h"

#include "RenderTestKit.h"

#include <cmath>

namespace {

// A 16x8 image; the sprite's frame is the 8x4 rectangle at (4, 2). Inside the frame its
// left column and its bottom-right texel are opaque; just right of the frame and just
// below it are opaque texels too, so a test that reads past an edge is caught.
constexpr int kImageW = 16, kImageH = 8;
constexpr float kFrameX = 4, kFrameY = 2, kFrameW = 8, kFrameH = 4;

std::vector<DWORD> Image()
{
    std::vector<DWORD> pixels(size_t(kImageW) * kImageH, 0x00FFFFFF);
    auto set = [&](int x, int y) { pixels[size_t(y) * kImageW + size_t(x)] = 0xFF102030; };
    for (int y = 2; y < 6; ++y)
        set(4, y);
    set(11, 5);
    set(12, 2); // right of the frame
    set(4, 6);  // below the frame
    return pixels;
}

struct HitCase
{
    const char* name;
    Quarnel::SScreenPlacement placement;
    float hotX, hotY;
    bool flipX, flipY, flipHotSpot;
    float x, y;
    bool hit;
};

constexpr float kQuarter = 1.5707964f;

// The placement puts the hot spot at (100, 100) unless the case says otherwise.
const HitCase kHitCases[] = {
    {"LeftColumnIsOpaque", {100, 100, 0, 1, 1}, 0, 0, false, false, false, 100.5f, 101.0f, true},
    {"TransparentTexel", {100, 100, 0, 1, 1}, 0, 0, false, false, false, 102.0f, 101.0f, false},
    {"LastTexelInsideFrame", {100, 100, 0, 1, 1}, 0, 0, false, false, false, 107.9f, 103.9f, true},
    {"RightEdgeIsOutside", {100, 100, 0, 1, 1}, 0, 0, false, false, false, 108.0f, 102.0f, false},
    {"BottomEdgeIsOutside", {100, 100, 0, 1, 1}, 0, 0, false, false, false, 100.5f, 104.0f, false},
    {"LeftOfFrameIsOutside", {100, 100, 0, 1, 1}, 0, 0, false, false, false, 99.9f, 101.0f, false},
    {"FarAwayPoint", {100, 100, 0, 1, 1}, 0, 0, false, false, false, 500.0f, -300.0f, false},
    {"HotSpotMovesFrame", {100, 100, 0, 1, 1}, 4, 2, false, false, false, 96.5f, 98.5f, true},
    {"HotSpotTransparent", {100, 100, 0, 1, 1}, 4, 2, false, false, false, 100.5f, 100.5f, false},
    {"ScaleTwo", {100, 100, 0, 2, 2}, 0, 0, false, false, false, 101.5f, 107.5f, true},
    {"ScaleTwoFarCorner", {100, 100, 0, 2, 2}, 0, 0, false, false, false, 115.0f, 107.0f, true},
    {"ScaleTwoPastRightEdge", {100, 100, 0, 2, 2}, 0, 0, false, false, false, 116.0f, 107.0f, false},
    {"NonUniformScale", {100, 100, 0, 2, 0.5f}, 0, 0, false, false, false, 115.0f, 101.9f, true},
    {"ZeroScaleX", {100, 100, 0, 0, 1}, 0, 0, false, false, false, 100.0f, 101.0f, false},
    {"ZeroScaleY", {100, 100, 0, 1, 0}, 0, 0, false, false, false, 100.5f, 100.0f, false},
    // A quarter turn (clockwise on screen): sprite x runs down the screen and sprite y to
    // the left, so the frame's left column lies just below y = 100, left of the hot spot.
    {"QuarterTurnLeftColumn", {100, 100, kQuarter, 1, 1}, 0, 0, false, false, false, 96.5f, 100.5f, true},
    {"QuarterTurnTransparent", {100, 100, kQuarter, 1, 1}, 0, 0, false, false, false, 96.5f, 103.5f, false},
    {"QuarterTurnUnrotatedSpot", {100, 100, kQuarter, 1, 1}, 0, 0, false, false, false, 100.5f, 101.0f, false},
    {"QuarterTurnScaled", {100, 100, kQuarter, 2, 2}, 0, 0, false, false, false, 93.0f, 115.0f, true},
    // Flipped frames are drawn mirrored, and tested so.
    {"FlipXMirrorsLeftColumn", {100, 100, 0, 1, 1}, 0, 0, true, false, false, 107.5f, 101.0f, true},
    {"FlipXDrawnLeftIsTransparent", {100, 100, 0, 1, 1}, 0, 0, true, false, false, 100.5f, 101.0f, false},
    {"FlipXCornerMovesLeft", {100, 100, 0, 1, 1}, 0, 0, true, false, false, 100.5f, 103.5f, true},
    {"FlipYCornerMovesUp", {100, 100, 0, 1, 1}, 0, 0, false, true, false, 107.5f, 100.5f, true},
    {"FlipYOldCornerIsTransparent", {100, 100, 0, 1, 1}, 0, 0, false, true, false, 107.5f, 103.5f, false},
    {"FlipBoth", {100, 100, 0, 1, 1}, 0, 0, true, true, false, 100.5f, 100.5f, true},
    {"FlipXWithHotSpot", {100, 100, 0, 1, 1}, 2, 0, true, false, true, 94.5f, 103.5f, true},
    {"FlipXWithHotSpotTransparent", {100, 100, 0, 1, 1}, 2, 0, true, false, true, 94.5f, 101.0f, false},
};

class PixelHitTest : public RenderTest, public testing::WithParamInterface<HitCase>
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        m_texture = kit.MakeTexture(kImageW, kImageH, Image());
        m_sprite = std::make_unique<hgeSprite>(m_texture, kFrameX, kFrameY, kFrameW, kFrameH);
    }
    void TearDown() override
    {
        m_sprite.reset();
        RenderTest::TearDown();
    }

    HTEXTURE m_texture = 0;
    std::unique_ptr<hgeSprite> m_sprite;
};

TEST_P(PixelHitTest, IsEntityPixelHit)
{
    const HitCase& c = GetParam();
    m_sprite->SetHotSpot(c.hotX, c.hotY);
    m_sprite->SetFlip(c.flipX, c.flipY, c.flipHotSpot);
    EXPECT_EQ(Quarnel::IsEntityPixelHit(&kit, c.placement, *m_sprite, c.x, c.y), c.hit);
}

INSTANTIATE_TEST_SUITE_P(Cases, PixelHitTest, testing::ValuesIn(kHitCases),
                         [](const testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

// Anything with the entity's screen getters.
struct FakeEntity
{
    float GetScrX() const { return 50; }
    float GetScrY() const { return 60; }
    float GetScrAngle() const { return kQuarter; }
    float GetScrScaleX() const { return 2; }
    float GetScrScaleY() const { return 4; }
};

TEST_F(PixelHitTest, EntityFormUsesScreenPlacement)
{
    m_sprite->SetHotSpot(1, 2);
    // Rotated back a quarter turn: screen (+4, +2) from the hot spot is sprite (2, -4) before
    // the scales, (1, -1) after them, plus the hot spot.
    Quarnel::SSpritePoint p = Quarnel::WorldToSpritePoint(FakeEntity(), *m_sprite, 54, 62);
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    // Sprite (0.25, 1.5) is on the left column.
    EXPECT_TRUE(Quarnel::IsEntityPixelHit(&kit, FakeEntity(), *m_sprite, 50 - 4 * (-0.5f), 60 + 2 * (-0.75f)));
}

TEST_F(PixelHitTest, FrameOutsideTheImageIsNeverHit)
{
    m_sprite->SetTextureRect(16, 2, 8, 4);
    EXPECT_FALSE(Quarnel::IsEntityPixelHit(&kit, Quarnel::SScreenPlacement{0, 0, 0, 1, 1}, *m_sprite, 0.5f, 0.5f));
}

TEST_F(PixelHitTest, LockedTextureIsNoHit)
{
    ASSERT_TRUE(Quarnel::IsEntityPixelHit(&kit, Quarnel::SScreenPlacement{0, 0, 0, 1, 1}, *m_sprite, 0.5f, 0.5f));
    ASSERT_NE(kit.Texture_Lock(m_texture, false, 0, 0, 0, 0), nullptr);
    EXPECT_FALSE(Quarnel::IsEntityPixelHit(&kit, Quarnel::SScreenPlacement{0, 0, 0, 1, 1}, *m_sprite, 0.5f, 0.5f));
    kit.Texture_Unlock(m_texture);
}

TEST_F(PixelHitTest, IsTexelOpaqueWrapsAroundTheImage)
{
    EXPECT_TRUE(Quarnel::IsTexelOpaque(&kit, *m_sprite, 4.9f, 3.0f));
    EXPECT_TRUE(Quarnel::IsTexelOpaque(&kit, *m_sprite, 4 + kImageW, 3 + 2 * kImageH));
    EXPECT_FALSE(Quarnel::IsTexelOpaque(&kit, *m_sprite, 5 + kImageW, 3.0f));
}

TEST_F(PixelHitTest, IsSpritePixelOpaqueFromTheHotSpot)
{
    m_sprite->SetHotSpot(4, 2);
    struct
    {
        float x, y;
        bool opaque;
    } const cases[] = {
        {-3.5f, -1.5f, true},                      // left column
        {-2.0f, -1.0f, false}, {3.5f, 1.5f, true}, // bottom-right texel
        {4.0f, 0.0f, false},                       // right edge: the opaque texel beyond is not read
        {-4.0f, 2.0f, false},                      // bottom edge
        {-4.5f, 0.0f, false},                      // left of the frame
    };
    for (const auto& c : cases)
        EXPECT_EQ(Quarnel::IsSpritePixelOpaque(&kit, *m_sprite, c.x, c.y), c.opaque) << c.x << ", " << c.y;
    // Mirrored with the sprite: the left column is drawn on the right.
    m_sprite->SetFlip(true, false);
    EXPECT_FALSE(Quarnel::IsSpritePixelOpaque(&kit, *m_sprite, -3.5f, -1.5f));
    EXPECT_TRUE(Quarnel::IsSpritePixelOpaque(&kit, *m_sprite, 3.5f, -1.5f));
}

} // namespace
