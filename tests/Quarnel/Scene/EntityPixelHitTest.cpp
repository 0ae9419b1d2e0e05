// The pixel hit test in its entity form: the entity's composed screen transform (parent
// position, angle and scales) places the sprite.
#include "Quarnel/Render/PixelHitTest.h"

#include "Quarnel/Render/RenderTestKit.h"
#include "Quarnel/Scene/Entity.h"
#include "SceneFixture.h"

namespace {

constexpr float kQuarter = 1.5707964f;

class EntityPixelHitTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        HelperKit::Substitute(&m_textures);
        // An 8x4 image whose left column is opaque.
        std::vector<DWORD> pixels(32, 0x00FFFFFF);
        for (int y = 0; y < 4; ++y)
            pixels[size_t(y) * 8] = 0xFF000000;
        m_sprite = std::make_unique<hgeSprite>(m_textures.MakeTexture(8, 4, pixels), 0.0f, 0.0f, 8.0f, 4.0f);
        m_parent.SetXY(100, 100);
        m_parent.SetAngle(kQuarter);
        m_parent.SetScale(2);
        m_child.SetXY(10, 0);
        m_child.AttachTo(&m_parent);
    }
    void TearDown() override
    {
        m_sprite.reset();
        HelperKit::Substitute(nullptr);
        SceneTest::TearDown();
    }
    bool Hit(float x, float y) { return Quarnel::IsEntityPixelHit(&m_textures, m_child, *m_sprite, x, y); }

    RenderTestKit m_textures;
    std::unique_ptr<hgeSprite> m_sprite;
    PelfroFramework::CEntity m_parent;
    PelfroFramework::CEntity m_child;
};

TEST_F(EntityPixelHitTest, ChildIsTestedAtItsComposedScreenTransform)
{
    // The child stands at (100, 120), turned a quarter and scaled 2: sprite (0.5, 3.5)
    // lands on screen at (100 - 7, 120 + 1).
    EXPECT_NEAR(m_child.GetScrX(), 100.0f, 1e-4f);
    EXPECT_NEAR(m_child.GetScrY(), 120.0f, 1e-4f);
    EXPECT_TRUE(Hit(93.0f, 121.0f));
    // Sprite (4, 1), transparent; and the point the unrotated sprite would cover.
    EXPECT_FALSE(Hit(98.0f, 128.0f));
    EXPECT_FALSE(Hit(101.0f, 121.0f));
    Quarnel::SSpritePoint p = Quarnel::WorldToSpritePoint(m_child, *m_sprite, 93.0f, 121.0f);
    EXPECT_NEAR(p.x, 0.5f, 1e-4f);
    EXPECT_NEAR(p.y, 3.5f, 1e-4f);
}

TEST_F(EntityPixelHitTest, ParentScaledToZeroHidesTheChild)
{
    m_parent.SetScaleY(0);
    EXPECT_FALSE(Hit(93.0f, 121.0f));
    m_parent.SetScaleY(2);
    m_child.SetScaleX(0);
    EXPECT_FALSE(Hit(93.0f, 121.0f));
}

} // namespace
