/*
 * Checks how sprite and animation entities load their pictures, mix colour with opacity, sort for
 * drawing and advance in time. Entities are handed to the manager, Frame updates and then draws,
 * and the tests read the quads that SceneKit has recorded. A new entity is drawn in its first
 * frame but updated only from the second, so tests that depend on updates run an extra frame
 * first. Quads pile up from frame to frame, so counts cover the whole test.
 */
#include "Quarnel/Scene/SpriteEntity.h"

#include "Kit/HelperKit.h"
#include "Kit/hgeAnimation.h"
#include "Kit/hgeSprite.h"
#include "Quarnel/Scene/AnimExEntity.h"
#include "Quarnel/Scene/MouseHolder.h"
#include "Quarnel/Scene/SpriteExEntity.h"

#include "SceneFixture.h"
#include "SceneKit.h"

namespace {

using PelfroFramework::CEntity;
using Quarnel::CAnimExEntity;
using Quarnel::CSpriteExEntity;

class SpriteEntityTest : public SceneTest
{
protected:
    FakeKit* Kit() override
    {
        // Sizes are registered before any test loads a picture, because the kit answers an
        // unlisted name with texture 0.
        m_sceneKit.textureSizes["data/orb.png"] = {200, 100};
        m_sceneKit.textureSizes["data/strip.png"] = {64, 16};
        HelperKit::Substitute(&m_sceneKit);
        return &m_sceneKit;
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        HelperKit::Substitute(nullptr);
    }
    template <typename T> T* Add()
    {
        T* e = new T();
        Manager()->AddEntity(e);
        return e;
    }
    // Centre of a drawn quad.
    static std::pair<float, float> Centre(const hgeQuad& q)
    {
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre.
        return {(q.v[0].x + q.v[2].x) / 2, (q.v[0].y + q.v[2].y) / 2};
    }
    SceneKit m_sceneKit;
};

TEST_F(SpriteEntityTest, SpriteFromTextureCoversTheImageWithTheHotSpotAtItsCentre)
{
    CSpriteExEntity* e = Add<CSpriteExEntity>();
    e->SetSpriteFromTexture("data/orb.png");
    ASSERT_NE(e->GetSprite(), nullptr);
    float x, y, w, h;
    e->GetSprite()->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ((std::vector<float>{x, y, w, h}), (std::vector<float>{0, 0, 200, 100}));
    e->GetSprite()->GetHotSpot(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    e->SetXY(300, 200);
    Frame();
    ASSERT_EQ(m_sceneKit.quads.size(), 1u);
    EXPECT_EQ(Centre(m_sceneKit.quads[0]), (std::pair<float, float>{300, 200}));
    // The hot spot is 100 from the left edge, so an entity at x = 300 starts at 200.
    EXPECT_EQ(m_sceneKit.quads[0].v[0].x, 200);

    // Loaded once per name; an empty name gives an untextured 1x1 sprite.
    e->SetSpriteFromTexture("data/orb.png");
    EXPECT_EQ(m_sceneKit.loads.size(), 1u);
    e->SetSpriteFromTexture("");
    EXPECT_EQ(e->GetSprite()->GetTexture(), 0u);
    EXPECT_EQ(e->GetSprite()->GetWidth(), 1);
    e->GetSprite()->GetHotSpot(&x, &y);
    EXPECT_EQ(x + y, 0);
}

TEST_F(SpriteEntityTest, RenderColourAlphaIsScaledByTheScreenOpacityAndTheStoredColourComesBack)
{
    CEntity* parent = Add<CEntity>();
    CSpriteExEntity* e = Add<CSpriteExEntity>();
    e->SetSpriteFromTexture("data/orb.png");
    e->AttachTo(parent);
    parent->SetOpacity(0.5f);
    e->SetOpacity(0.5f);
    e->SetRenderColor(0xFF00FF00);
    // The sprite's own colour is a marker: it must not show in the quad, and it must be back after
    // the draw.
    e->GetSprite()->SetColor(0x80123456);
    Frame();
    ASSERT_EQ(m_sceneKit.quads.size(), 1u);
    for (const hgeVertex& v : m_sceneKit.quads[0].v)
        EXPECT_EQ(v.col, 0x3F00FF00u); // 255 x 0.25 = 63.75, truncated
    EXPECT_EQ(e->GetSprite()->GetColor(3), 0x80123456u);
}

TEST_F(SpriteEntityTest, BaseSpriteDrawUsesTheDrawColourThenTheRestoreColour)
{
    auto* e = Add<PelfroFramework::CSpriteEntity>();
    e->SetSpriteFromTexture("data/orb.png");
    e->SetDrawColor(0xC0FF0000);
    e->SetRestoreColor(0x01020304);
    e->SetOpacity(0.5f);
    e->SetScale(2);
    e->SetAngle(0.5f);
    Frame();
    ASSERT_EQ(m_sceneKit.quads.size(), 1u);
    // Alpha 0xC0 is 192, and half of that is 96, or 0x60. Afterwards the sprite holds the restore
    // colour, whatever it had before.
    EXPECT_EQ(m_sceneKit.quads[0].v[0].col, 0x60FF0000u);
    EXPECT_EQ(e->GetSprite()->GetColor(0), 0x01020304u);
}

TEST_F(SpriteEntityTest, SpritesAreDrawnButNeverUpdatedAnimationsAdvanceOnlyWhileActive)
{
    CSpriteExEntity* sprite = Add<CSpriteExEntity>();
    EXPECT_FALSE(sprite->IsActive());

    CAnimExEntity* anim = Add<CAnimExEntity>();
    HTEXTURE texture = m_sceneKit.Texture_Load("data/strip.png", 0, false);
    hgeAnimation strip(texture, 4, 10.0f, 0, 0, 16, 16);
    strip.SetMode(HGEANIM_FWD | HGEANIM_LOOP);
    strip.SetColor(0xFF00FF00);
    anim->SetAnimationCopy(strip);
    EXPECT_EQ(anim->GetDrawColor(), 0xFF00FF00u);
    anim->GetAnimation()->Play();
    // At 10 frames a second, each update of 0.1 s moves the animation on by one frame.
    m_sceneKit.delta = 0.1f;
    Frame(); // adopted
    Frame(); // the first update starts the animation's clock
    int frame = anim->GetAnimation()->GetFrame();
    Frame();
    EXPECT_EQ(anim->GetAnimation()->GetFrame(), frame + 1);
    anim->Stop();
    Frame();
    EXPECT_EQ(anim->GetAnimation()->GetFrame(), frame + 1);
    // Go lifts the stop first, so that only the inactive flag can hold the frame in the next
    // check.
    anim->Go();
    anim->SetActive(false);
    Frame();
    EXPECT_EQ(anim->GetAnimation()->GetFrame(), frame + 1);
    anim->SetActive(true);
    Frame();
    EXPECT_EQ(anim->GetAnimation()->GetFrame(), frame + 2);
    // Six frames ran and each drew the animation, including those where it was stopped or
    // inactive.
    EXPECT_EQ(m_sceneKit.quads.size(), 6u); // the sprite has none: only the animation draws
}

// The layer decides first, so layer 0 is drawn first despite its z of 100; within layer 1, z -5
// comes before z 5. Each item's x serves as its label in the result.
TEST_F(SpriteEntityTest, SpritesAndAnimationsDrawInLayerAndDepthOrder)
{
    struct SItem
    {
        float layer, z;
        float x;
    } items[] = {{2, 0, 1}, {1, 5, 2}, {1, -5, 3}, {0, 100, 4}};
    for (const SItem& item : items) {
        CSpriteExEntity* e = Add<CSpriteExEntity>();
        e->SetSpriteFromTexture("");
        e->SetLayer(item.layer);
        e->SetZ(item.z);
        e->SetX(item.x);
    }
    Frame();
    std::vector<float> drawn;
    for (const hgeQuad& q : m_sceneKit.quads)
        drawn.push_back(q.v[0].x);
    EXPECT_EQ(drawn, (std::vector<float>{4, 3, 2, 1}));
}

TEST_F(SpriteEntityTest, MouseHolderFollowsThePointerAndMovesItOnlyWhenScriptsMoveIt)
{
    Quarnel::CMouseHolder* holder = Quarnel::GetMouseHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(Quarnel::GetMouseHolder(), holder);
    EXPECT_FALSE(holder->IsVisible());
    CSpriteExEntity* follower = Add<CSpriteExEntity>();
    follower->SetSpriteFromTexture("");
    follower->AttachTo(holder);
    follower->SetXY(10, 0);

    m_sceneKit.mouseX = 40;
    m_sceneKit.mouseY = 30;
    Frame(); // adopted
    Frame();
    EXPECT_EQ(holder->GetX(), 40);
    // Following the pointer must not write the position back to it.
    EXPECT_TRUE(m_sceneKit.pointerMoves.empty());
    EXPECT_EQ(m_sceneKit.quads.back().v[0].x, 50); // 10 to the right of the pointer
    // The holder is invisible and stays out of the render list, yet its child is still drawn.
    EXPECT_TRUE(Manager()->GetRenderList() == std::vector<CEntity*>{follower});

    holder->SetXY(100, 200);
    EXPECT_EQ(m_sceneKit.pointerMoves, (std::vector<std::pair<float, float>>{{100, 200}}));
    EXPECT_EQ(m_engine->GetMouseX(), 100);
    m_sceneKit.active = false;
    // While the window is inactive the engine's mouse position still changes, but the real pointer
    // is left alone.
    holder->SetXY(5, 6);
    EXPECT_EQ(m_sceneKit.pointerMoves.size(), 1u);
    EXPECT_EQ(m_engine->GetMouseY(), 6);
}

} // namespace
