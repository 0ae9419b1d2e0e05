// The animation that holds its texture handle: the texture stays cached while the animation
// lives and is freed with the last one.
#include "Quarnel/Render/Animation.h"

#include "RenderTestKit.h"
#include "tools/ImageFiles.h"

namespace {

using Quarnel::CAnimation;
using Quarnel::CResourceManager;

class AnimationTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        m_manager = std::make_unique<CResourceManager>();
        // 4000 pixels are the 100 x 40 of the image.
        m_path = dir.Write("Room.png", ImageFiles::Png(100, 40, std::vector<uint32_t>(4000, 0xFF00FF00)));
    }
    void TearDown() override
    {
        // The manager goes first, while the kit that receives its texture frees is still up.
        m_manager.reset();
        RenderTest::TearDown();
    }

    std::unique_ptr<CResourceManager> m_manager;
    std::string m_path;
};

TEST_F(AnimationTest, HoldsItsTextureFromConstructionToDestruction)
{
    auto animation = std::unique_ptr<CAnimation>(CAnimation::CreateByTextureName(*m_manager, m_path));
    EXPECT_EQ(m_manager->GetTextureRefCount(m_path), 1);
    EXPECT_EQ(animation->GetWidth(), 100.0f);
    EXPECT_EQ(animation->GetHeight(), 40.0f);
    float hotX, hotY;
    // The default hot spot is the middle of the image: 100 / 2 and 40 / 2.
    animation->GetHotSpot(&hotX, &hotY);
    EXPECT_EQ(hotX, 50.0f);
    EXPECT_EQ(hotY, 20.0f);
    EXPECT_EQ(animation->GetFrames(), 1);
    EXPECT_EQ(animation->GetTexture().Get(), animation->hgeSprite::GetTexture());

    // A clone shares the handle's holder; the copy of the animation does too.
    animation->SetColor(0x80FF0000);
    // Colour and rectangle are changed on the original so that the clone's white and full width of
    // 100 prove it starts afresh from the texture.
    animation->SetTextureRect(10, 10, 20, 20);
    auto clone = std::unique_ptr<CAnimation>(CAnimation::CloneOnTexture(*animation));
    CAnimation copy(*clone);
    EXPECT_EQ(m_manager->GetTextureRefCount(m_path), 3);
    EXPECT_EQ(clone->GetWidth(), 100.0f);
    EXPECT_EQ(clone->GetColor(), 0xFFFFFFFFu);

    animation.reset();
    clone.reset();
    // Three holders less two leaves the stack copy, which alone keeps the texture from being
    // freed.
    EXPECT_EQ(m_manager->GetTextureRefCount(m_path), 1);
    EXPECT_TRUE(kit.textureFrees.empty());
}

TEST_F(AnimationTest, LastAnimationGoneFreesTheTexture)
{
    // The handle is noted inside the block because the animation is gone by the time the frees are
    // compared.
    HTEXTURE tex;
    {
        // Two frames of 50 x 40 side by side fill the image. The handle returned by GetTexture is
        // a temporary, so the count of 1 is the animation's own.
        CAnimation animation(m_manager->GetTexture(m_path, false), 2, 10.0f, 0, 0, 50, 40);
        tex = animation.hgeSprite::GetTexture();
        EXPECT_EQ(m_manager->GetTextureRefCount(m_path), 1);
    }
    EXPECT_EQ(m_manager->GetTextureCount(), 0u);
    EXPECT_EQ(kit.textureFrees, std::vector<HTEXTURE>{tex});
}

TEST_F(AnimationTest, MissingTextureGivesAnAnimationOfSizeZero)
{
    auto animation = std::unique_ptr<CAnimation>(CAnimation::CreateByTextureName(*m_manager, dir / "none.png"));
    EXPECT_EQ(animation->hgeSprite::GetTexture(), 0u);
    EXPECT_EQ(animation->GetWidth(), 0.0f);
    EXPECT_EQ(animation->GetHeight(), 0.0f);
    // The handle is valid although nothing was loaded, so IsValid can't tell whether the file was
    // found; the zero texture and size can.
    EXPECT_TRUE(animation->GetTexture().IsValid());
}

} // namespace
