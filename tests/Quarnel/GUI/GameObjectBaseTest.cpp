// Game objects: construction from the animation, drawing with opacity and clipping, the
// particle system that follows them, the pixel overlap test and the script class.
#include "Quarnel/GUI/GameObjectBase.h"

#include "Kit/hgeParticleSystem.h"
#include "Quarnel/GUI/GameObjectIntersect.h"
#include "Quarnel/GUI/GameScreen.h"
#include "Quarnel/GUI/Slider.h"
#include "Quarnel/Scene/ParticleSystemEntity.h"
#include "tools/ParticleFiles.h"

#include "GameObjectFixture.h"

#include <cmath>

namespace {

using PelfroFramework::CEntity;
using Quarnel::CAnimation;
using Quarnel::CGameObjectBase;
using Quarnel::CGameScreen;
using Quarnel::IsIntersect;

class GameObjectBaseTest : public GameObjectTest
{
protected:
    CGameObjectBase* MakeObject(const std::string& name, CAnimation* animation, float x = 0, float y = 0)
    {
        // The last four arguments are z, angle and the two scales. Tests end the object with
        // Destroy or leave it to the fixture's teardown, so none of them deletes it.
        return new CGameObjectBase(name, animation, x, y, 0, 0, 1, 1); // registers itself
    }
    std::string WriteFountain()
    {
        return m_work.Write("tail.psi", ParticleFiles::Psi(ParticleFiles::Fountain(10, -1, 0, 10)));
    }
};

// The opacity is a yes-or-no choice on the animation's alpha, not a fraction of it: alpha 0 gives
// 0, while alpha 1 of 255 already gives full opacity. In the same way a speed of 0 leaves the
// animation stopped and 10 starts it.
TEST_F(GameObjectBaseTest, OpacityAndPlayingComeFromTheAnimation)
{
    struct SCase
    {
        const char* name;
        DWORD colour;
        float fps;
        float opacity;
        bool playing;
    } const cases[] = {
        {"transparent colour", 0x00FFFFFF, 0, 0, false},
        {"opaque grey", 0xFF808080, 0, 1, false},
        {"faint, animated", 0x01000000, 10, 1, true},
    };
    for (const SCase& c : cases) {
        // The case name is part of the texture name, so each case gets a texture of its own.
        CAnimation* animation = Opaque(std::string("op-") + c.name, 4, 4);
        animation->SetColor(c.colour);
        animation->SetSpeed(c.fps);
        CGameObjectBase* object = MakeObject("o", animation);
        EXPECT_EQ(object->GetOpacity(), c.opacity) << c.name;
        EXPECT_EQ(object->GetAnimation()->IsPlaying(), c.playing) << c.name;
        object->Destroy();
    }
}

TEST_F(GameObjectBaseTest, RenderScalesTheAlphaAndRestoresTheColour)
{
    CAnimation* animation = Opaque("render.png", 10, 10);
    animation->SetColor(0xC0102030);
    CGameObjectBase* object = MakeObject("o", animation, 100, 200);
    object->SetOpacity(0.5f);
    object->SetClippingRect(1, 2, 30, 40);
    // Forget whatever was drawn during the setup, so that the counts below belong to this one
    // Render.
    m_guiKit.quads.clear();
    m_guiKit.clips.clear();
    object->Render();
    ASSERT_EQ(m_guiKit.quads.size(), 1u);
    // 0xC0 is 192, and half of it is 96, or 0x60. The colour bits pass through unchanged.
    EXPECT_EQ(m_guiKit.quads[0].v[2].col, 0x60102030u); // trunc(0.5 x 0xC0) alpha
    EXPECT_FLOAT_EQ(m_guiKit.quads[0].v[0].x, 95);      // hot spot at the centre
    // The scaled alpha is applied for the drawing alone. If it stayed in the animation, each
    // further Render would halve it again.
    EXPECT_EQ(animation->GetColor(3), 0xC0102030u);
    ASSERT_EQ(m_guiKit.clips.size(), 2u);
    EXPECT_EQ(m_guiKit.clips[0].w, 30);
    // The second call, with width 0, lifts the clipping again, so that it does not cut what is
    // drawn after this object.
    EXPECT_EQ(m_guiKit.clips[1].w, 0);

    object->ResetClippingRect();
    // At opacity 0 the object skips the drawing altogether instead of sending a quad with zero
    // alpha.
    object->SetOpacity(0);
    m_guiKit.quads.clear();
    m_guiKit.clips.clear();
    object->Render();
    EXPECT_TRUE(m_guiKit.quads.empty());
    EXPECT_TRUE(m_guiKit.clips.empty());
}

TEST_F(GameObjectBaseTest, UpdateAdvancesTheAnimationOnlyWhileVisible)
{
    CAnimation* animation = Opaque("frames.png", 40, 10);
    // Opaque is called just to make the texture file known to the kit. Its one-frame animation is
    // not needed, as the strip below cuts the same texture into frames.
    delete animation;
    Quarnel::CTextureHandle texture = Quarnel::CResourceManager::Instance()->GetTexture("frames.png", false);
    // Four frames of 10 x 10 fill the 40 pixel wide texture. At 10 frames per second a frame lasts
    // 0.1 s, so a step of 0.15 s is enough to leave the current one.
    auto* strip = new CAnimation(texture, 4, 10, 0, 0, 10, 10); // owned by the object
    CGameObjectBase* object = MakeObject("o", strip);
    object->Update(0.15f); // the kit's first update starts the animation's clock
    object->Update(0.15f);
    // The checks compare with this frame rather than with a fixed number, so they do not depend on
    // how the animation rounds its time.
    const int shown = strip->GetFrame();
    EXPECT_GT(shown, 0);
    object->Hide();
    object->Update(0.15f);
    EXPECT_EQ(strip->GetFrame(), shown);
    object->Show();
    object->Stop(); // pausing is the manager's business, not the object's
    object->Update(0.15f);
    EXPECT_GT(strip->GetFrame(), shown);
}

TEST_F(GameObjectBaseTest, FollowingParticlesJumpToARandomPointOfTheFrame)
{
    CGameScreen* screen = new CGameScreen("level"); // registered by its constructor
    CAnimation* animation = Opaque("follow.png", 20, 10);
    animation->SetHotSpot(5.5f, 2.5f);
    // Placed at x 300, y 100 and z 2, with angle 0 and scales 2 and 3. The scales differ so that a
    // mix-up of the two axes would show in the emitter's position.
    CGameObjectBase* object = screen->CreateObject("o", animation, 300, 100, 2, 0, 2, 3);
    object->AddParticleSystem(WriteFountain(), "no sprite", true);
    Quarnel::CParticleSystemEntity* particles = object->GetParticleSystem();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->GetParent(), screen); // the object's parent, not the object
    // This is the depth before the first update. Following also sets the depth: the update below
    // moves the system to 0.1 above the object's z, which makes 2.1.
    EXPECT_EQ(particles->GetZ(), 0.001f);
    EXPECT_EQ(particles->GetParticleSystem()->GetAge(), -1.0f); // fired at once
    EXPECT_TRUE(particles->IsRegistered());
    // Just the draws of the next update are to be counted, one for x and one for y.
    m_guiKit.randomInts.clear();
    object->Update(0.1f);
    // Bounds truncated toward zero: -5.5 -> -5, 14.5 -> 14; -2.5 -> -2, 7.5 -> 7.
    ASSERT_EQ(m_guiKit.randomInts.size(), 2u);
    EXPECT_EQ(m_guiKit.randomInts[0], (std::pair<int, int>{-5, 14}));
    EXPECT_EQ(m_guiKit.randomInts[1], (std::pair<int, int>{-2, 7}));
    // The kit answers the lower bounds: the emitter sits at screen + offset x screen scale.
    EXPECT_EQ(particles->GetX(), 300 - 5 * 2);
    // The whole-number offset is drawn first and scaled afterwards, each axis by its own scale:
    // 300 - 10 = 290 and 100 - 6 = 94.
    EXPECT_EQ(particles->GetY(), 100 - 2 * 3);
    EXPECT_FLOAT_EQ(particles->GetZ(), 2.1f);

    // Not following: the system stays where it was put.
    object->AddParticleSystem(WriteFountain(), "no sprite", false);
    // The object holds one particle system at a time, so the second call replaces the pointer that
    // GetParticleSystem returns.
    Quarnel::CParticleSystemEntity* still = object->GetParticleSystem();
    EXPECT_NE(still, particles);
    EXPECT_TRUE(CEntity::IsLiveAddress(particles)); // the first one is forgotten, not ended
    object->Update(0.1f);
    // A following system would have been moved close to the object's x of 300 by this update.
    EXPECT_EQ(still->GetX(), 0);
}

TEST_F(GameObjectBaseTest, ParticleEntityDestroyedOnItsOwnIsNoLongerHeld)
{
    CGameObjectBase* object = MakeObject("o", Opaque("alone.png", 4, 4));
    object->AddParticleSystem(WriteFountain(), "", true);
    Quarnel::CParticleSystemEntity* particles = object->GetParticleSystem();
    // The entity ends without going through the object. The object has to answer null afterwards,
    // because the address it was given dangles once the manager deletes the entity.
    particles->Destroy();
    Frame();
    Frame(); // deleted by the manager
    // From here on the pointer serves as a bare address for the lookup and must not be
    // dereferenced.
    ASSERT_FALSE(CEntity::IsLiveAddress(particles));
    EXPECT_FALSE(object->HasParticleSystem());
    EXPECT_EQ(object->GetParticleSystem(), nullptr);
    object->Update(0.1f);          // follows nothing
    object->ResetParticleSystem(); // nothing to stop
    object->Destroy();
    Frame(); // the destructor touches nothing gone
}

TEST_F(GameObjectBaseTest, ResetStopsKillsAndDestroysOnce)
{
    CGameObjectBase* object = MakeObject("o", Opaque("reset.png", 4, 4));
    object->AddParticleSystem(WriteFountain(), "", true);
    Quarnel::CParticleSystemEntity* particles = object->GetParticleSystem();
    // The system must have emitted something before the reset, or a count of 0 afterwards would
    // prove nothing. The assertion below guards this.
    particles->Update(0.1f);
    particles->Update(0.5f);
    ASSERT_GT(particles->GetParticleSystem()->GetParticlesAlive(), 0);
    object->ResetParticleSystem();
    // The entity can still be read here, since Destroy marks it and no frame has run to delete it.
    // An age of -2 is HGE's mark of a stopped system, and the count of 0 shows that the living
    // particles were killed instead of being left to fade.
    EXPECT_EQ(particles->GetParticleSystem()->GetAge(), -2.0f);
    EXPECT_EQ(particles->GetParticleSystem()->GetParticlesAlive(), 0);
    EXPECT_TRUE(particles->IsDestroyed());
    EXPECT_FALSE(object->HasParticleSystem());
    EXPECT_FALSE(object->IsParticlesFollow());
    // With nothing held any more, a second reset has to pass without effect.
    object->ResetParticleSystem();
    EXPECT_FALSE(object->HasParticleSystem());
}

// Object a covers -5 to 5 on both axes. At x 10 the other begins at 5, so they share an edge and
// no pixel. At (9, 9) they share the one pixel between 4 and 5. Turned by 45 degrees at x 11, the
// corner of b reaches 11 - 7.07 = 3.93 and enters a, while unturned it would begin at 6. A pixel
// counts when its alpha is above the threshold, so 255 rules out even fully opaque ones.
TEST_F(GameObjectBaseTest, IsIntersectTestsOpaquePixelsOfTheDrawnFrames)
{
    struct SCase
    {
        const char* name;
        float bx, by, bAngle;
        float threshold;
        bool meets;
    } const cases[] = {
        {"far apart", 100, 0, 0, 0, false},
        {"overlapping", 5, 0, 0, 0, true},
        {"overlapping, threshold 255", 5, 0, 0, 255, false},
        {"touching edges only", 10, 0, 0, 0, false},
        {"one column shared", 9, 9, 0, 0, true},
        {"turned into the other", 11, 0, 0.7853982f, 0, true},
    };
    for (const SCase& c : cases) {
        CGameObjectBase* a = MakeObject("a", Opaque(std::string("ia-") + c.name, 10, 10));
        CGameObjectBase* b = MakeObject("b", Opaque(std::string("ib-") + c.name, 10, 10), c.bx, c.by);
        b->SetAngle(c.bAngle);
        EXPECT_EQ(IsIntersect(*a, *b, c.threshold), c.meets) << c.name;
        // The answer must not depend on which object comes first, although the two may be handled
        // differently inside the test.
        EXPECT_EQ(IsIntersect(*b, *a, c.threshold), c.meets) << c.name << ", reversed";
        a->Destroy();
        b->Destroy();
    }
}

TEST_F(GameObjectBaseTest, IsIntersectIgnoresOverlapOfTransparentPixels)
{
    // a is opaque in its left half, b in its right half; at 5 apart only a's transparent
    // right half meets b's transparent left half.
    CGameObjectBase* a = MakeObject(
        "a", MakeAnimation("left.png", 10, 10, [](int x, int) { return DWORD(x < 5 ? 0xFFFFFFFF : 0x00FFFFFF); }));
    CGameObjectBase* b = MakeObject(
        "b", MakeAnimation("right.png", 10, 10, [](int x, int) { return DWORD(x >= 5 ? 0xFFFFFFFF : 0x00FFFFFF); }), 5,
        0);
    EXPECT_FALSE(IsIntersect(*a, *b, 0));
    // Now b covers -10 to 0 and its opaque half lies at -5 to 0, exactly over the opaque half of
    // a.
    b->SetX(-5);
    EXPECT_TRUE(IsIntersect(*a, *b, 0));
    // Two objects on one texture: it is read once for both.
    CGameObjectBase* twin = MakeObject("twin", new CAnimation(*a->GetAnimation()), 2, 0);
    // The copied animation uses the texture of a. At x 2 the twin's opaque half covers -3 to 2 and
    // meets the one of a, -5 to 0, between -3 and 0.
    EXPECT_TRUE(IsIntersect(*a, *twin, 0));
    EXPECT_TRUE(IsIntersect(*twin, *a, 0));
}

TEST_F(GameObjectBaseTest, ScriptClassMakesOwnCopiesAndRefusesNils)
{
    CGameScreen* screen = new CGameScreen("level"); // registered by its constructor
    Put("screen", screen);
    AddTexture("lua.png", 8, 8);
    // The script loads this file by its bare name, so relative names must resolve to the work
    // folder.
    m_work.Write("tail.psi", ParticleFiles::Psi(ParticleFiles::Fountain(10, -1, 0, 10)));
    // The script drops its animation and collects the garbage right after creating the object, so
    // the later calls work on an animation that the object alone keeps alive. SetAnimation is then
    // given the animation the object already holds, which must survive being replaced by itself.
    ASSERT_TRUE(Run("local anim = CreateAnimationByTextureName('lua.png')"
                    "T.o = T.screen:CreateObject('box', anim, 1, 2, 3, 90, 1, 1) anim = nil collectgarbage()"
                    "T.name = T.o:GetName() T.o:AddParticleSystem('tail.psi', 'none', true)"
                    "T.has = T.o:HasParticleSystem() T.ps = T.o:GetParticleSystem()"
                    "T.o:Update(0.1) T.ps:GetParticleSystem():Stop(true)"
                    "T.dir = T.ps:GetParticleSystem().info.fDirection "
                    "T.o:SetAnimation(T.o:GetAnimation()) T.o:ResetParticleSystem() T.gone = T.o:HasParticleSystem()"
                    "T.other = T.screen:CreateObject('other', T.o:GetAnimation(), 3, 2, 1, 0, 1, 1)"
                    "T.free = CreateParticleSystemEntity('tail.psi', 'none')"));
    EXPECT_EQ(Get<std::string>("name"), "box");
    auto* object = Get<CGameObjectBase*>("o");
    const HTEXTURE texture = object->GetAnimation()->hgeSprite::GetTexture();
    // The texture file is empty, so the 8 x 8 = 64 texels are painted by hand. This has to happen
    // before IsIntersect reads them, which is why that call stands in a script of its own.
    m_guiKit.texels[texture].assign(64, 0xFFFFFFFF);
    ASSERT_TRUE(Run("T.meets = IsIntersect(T.o, T.other, 0)"));
    EXPECT_TRUE(Get<bool>("has"));
    EXPECT_FALSE(Get<bool>("gone"));
    EXPECT_TRUE(Get<bool>("meets"));
    EXPECT_EQ(Get<float>("dir"), 0);
    // Scripts give the angle in degrees and the object keeps it in radians: 90 becomes half of pi.
    EXPECT_EQ(object->GetAngle(), 1.5707964f);
    EXPECT_EQ(object->GetOwner(), screen);
    EXPECT_TRUE(Get<Quarnel::CParticleSystemEntity*>("free")->IsRegistered());
    // A nil where an object or a string is needed must end in a failed script, not in a crash. The
    // calls run one at a time, so that each failure is seen on its own.
    const char* const calls[] = {"T.screen:CreateObject('x', nil, 0, 0, 0, 0, 1, 1)",
                                 "T.o:SetAnimation(nil)",
                                 "IsIntersect(T.o, nil, 0)",
                                 "IsIntersect(nil, T.o, 0)",
                                 "T.screen:RegisterGameObject(nil)",
                                 "T.o:AddParticleSystem(nil, 'x', true)"};
    for (const char* call : calls)
        EXPECT_FALSE(Run(call)) << call;
}

// The object shares the script's animation: the script's changes reach it, and the animation
// (with its texture) lives until the last of the two lets go, whichever that is; the
// script's hold stays usable after the object is gone.
TEST_F(GameObjectBaseTest, ScriptAnimationsAreSharedWithTheirObjectsAndFreedWithTheLastHolder)
{
    struct SCase
    {
        const char* name;
        const char* make; // leaves the object in T.o and the script's hold in T.a
        bool scriptFirst;
    } const cases[] = {
        {"given, the script lets go first",
         "T.a = CreateAnimationByTextureName('shared.png') T.o = T.screen:CreateObject('o', T.a, 0, 0, 0, 0, 1, 1)",
         true},
        {"given, the object goes first",
         "T.a = CreateAnimationByTextureName('shared.png') T.o = T.screen:CreateObject('o', T.a, 0, 0, 0, 0, 1, 1)",
         false},
        {"a clone, the object goes first",
         "T.a = CloneAnimation(CreateAnimationByTextureName('shared.png')) collectgarbage() "
         "T.o = T.screen:CreateObject('o', T.a, 0, 0, 0, 0, 1, 1)",
         false},
        {"taken from the object, which goes first",
         "T.o = T.screen:CreateObject('o', CreateAnimationByTextureName('shared.png'), 0, 0, 0, 0, 1, 1) "
         "collectgarbage() T.a = T.o:GetAnimation()",
         false},
    };
    CGameScreen* screen = new CGameScreen("level"); // registered by its constructor
    Put("screen", screen);
    AddTexture("shared.png", 8, 8);
    // The count is -1 once the resource manager no longer has the texture, which sets "gone" apart
    // from a count of holders.
    auto refs = [] { return Quarnel::CResourceManager::Instance()->GetTextureRefCount("shared.png"); };
    for (const SCase& c : cases) {
        ASSERT_TRUE(Run(c.make)) << c.name;
        auto* object = Get<CGameObjectBase*>("o");
        ASSERT_NE(object, nullptr) << c.name;
        // The same address on both sides: no copy was made, so the changes made through T.a below
        // must show in the object.
        EXPECT_EQ(object->GetAnimation(), Get<CAnimation*>("a")) << c.name;
        ASSERT_TRUE(Run("T.a:SetColor('0xFF102030') T.a:SetHotSpot(1, 2)")) << c.name;
        EXPECT_EQ(object->GetAnimation()->GetColor(0), 0xFF102030u) << c.name;
        EXPECT_EQ(refs(), 1) << c.name << ": one animation holds the texture";
        // Entry 0 drops the script's hold and entry 1 the object's. Lua releases its hold when it
        // collects, not when the variable becomes nil, so without collectgarbage the texture could
        // outlive the script's last use of it.
        const char* const letGo[] = {"T.a = nil collectgarbage()", "T.screen:DeleteObject('o') T.o = nil"};
        // The first holder goes here and the other one further down, with the index turned round.
        // For scriptFirst that is entry 0 and then entry 1.
        ASSERT_TRUE(Run(letGo[c.scriptFirst ? 0 : 1])) << c.name;
        Frame(); // the manager deletes a destroyed object
        EXPECT_EQ(refs(), 1) << c.name << ": the other holder keeps it";
        if (!c.scriptFirst)
            EXPECT_TRUE(Run("T.a:SetHotSpot(3, 3) assert(T.a:GetWidth() == 8 and T.a:GetHotX() == 3)")) << c.name;
        ASSERT_TRUE(Run(letGo[c.scriptFirst ? 1 : 0])) << c.name;
        // When the object is the last holder, its animation goes with it in this frame, so the
        // count is read afterwards.
        Frame();
        EXPECT_EQ(refs(), -1) << c.name << ": the texture went with the animation";
    }
    EXPECT_EQ(LuaErrorCount(), 0u);
}

// An animation a control owns alone is not shared: the object draws a copy of it, and each
// goes its own way.
TEST_F(GameObjectBaseTest, AnAnimationAControlOwnsAloneIsCopied)
{
    CGameScreen* screen = new CGameScreen("level"); // registered by its constructor
    Put("screen", screen);
    AddTexture("digits.png", 40, 8);
    ASSERT_TRUE(Run("T.slider = CreateSlider() T.slider:SetNumbersTexture('digits.png', 4, 8) "
                    "T.o = T.screen:CreateObject('o', T.slider:GetNumbersAnimation(), 0, 0, 0, 0, 1, 1) "
                    "T.o:GetAnimation():SetFrame(3)"));
    auto* slider = Get<Quarnel::CSlider*>("slider");
    auto* object = Get<CGameObjectBase*>("o");
    // Different addresses show that the object got a copy. Otherwise the slider and the object
    // would both depend on one animation that belongs to the slider.
    ASSERT_NE(object->GetAnimation(), slider->GetNumbersAnimation());
    EXPECT_EQ(object->GetAnimation()->GetFrame(), 3);
    // Frame 3 was set through the object and must not reach the digits the slider draws.
    EXPECT_EQ(slider->GetNumbersAnimation()->GetFrame(), 0);
    ASSERT_TRUE(Run("T.screen:DeleteObject('o') T.o = nil collectgarbage()"));
    Frame();
    // The slider's animation still answers after the object and its copy are gone: the 40 pixel
    // wide texture holds 10 digits of width 4.
    EXPECT_EQ(slider->GetNumbersAnimation()->GetFrames(), 10);
}

} // namespace
