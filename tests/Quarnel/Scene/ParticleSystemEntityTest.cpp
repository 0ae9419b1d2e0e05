// The particle-system entity: firing on the first update, generation on and off, the
// lifetime, the emission direction turned by the entity, the emitter at the scaled screen
// position, drawing with the entity's opacity and clipping.
#include "Quarnel/Scene/ParticleSystemEntity.h"

#include "Kit/HelperKit.h"
#include "Kit/hgeParticleSystem.h"
#include "Kit/hgeSprite.h"
#include "tools/ParticleFiles.h"

#include "SceneFixture.h"
#include "SceneKit.h"

#include <cmath>
#include <memory>

namespace {

using Quarnel::CParticleSystemEntity;

// Puts a SceneKit in place of the base fixture's kit so that particle files are read from disk,
// random draws are predictable, and drawn quads and clip calls can be inspected.
class ParticleSystemEntityTest : public SceneTest
{
protected:
    // SceneTest::SetUp calls this before it creates the engine, so the flags and the substitute
    // kit are in place before anything loads. Without fileResources, Resource_Load returns null
    // and no fountain file would be read.
    FakeKit* Kit() override
    {
        m_particleKit.fileResources = true;
        m_particleKit.randomLowerBound = true; // particles leave exactly along the direction
        HelperKit::Substitute(&m_particleKit);
        return &m_particleKit;
    }
    void TearDown() override
    {
        // The engine goes first, while HelperKit still points at a live kit; the substitute is
        // then cleared because m_particleKit dies with the fixture.
        SceneTest::TearDown();
        HelperKit::Substitute(nullptr);
    }
    // A registered entity on a fountain file of 10 particles a second at speed 100.
    CParticleSystemEntity* MakeEntity(float lifetime = -1.0f, float direction = 0.0f, hgeSprite* sprite = nullptr)
    {
        // Each call rewrites the same file and loads it at once, so entities made one after
        // another can have different parameters.
        const std::string file =
            m_work.Write("fountain.psi", ParticleFiles::Psi(ParticleFiles::Fountain(10, lifetime, direction, 100)));
        auto* entity = new CParticleSystemEntity(); // owned by the entity manager
        Manager()->AddEntity(entity);
        entity->LoadParticleSystem(file, sprite);
        return entity;
    }

    SceneKit m_particleKit;
};

// The age tells the state: -2 is stopped, -1 is running without end, and 0 or more is the time
// since a finite system was fired.
TEST_F(ParticleSystemEntityTest, FirstUpdateOnlyFiresTheSystem)
{
    struct SCase
    {
        const char* name;
        float lifetime;
        float firedAge;
    } const cases[] = {{"endless", -1.0f, -1.0f}, {"finite", 2.0f, 0.0f}};
    for (const SCase& c : cases) {
        CParticleSystemEntity* entity = MakeEntity(c.lifetime);
        hgeParticleSystem* system = entity->GetParticleSystem();
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->GetAge(), -2.0f) << c.name; // loaded stopped
        entity->Update(0.5f);
        EXPECT_EQ(system->GetAge(), c.firedAge) << c.name;
        EXPECT_EQ(system->GetParticlesAlive(), 0) << c.name;
        entity->Update(0.5f);
        // Only the second update emits: 10 particles a second for 0.5 s gives 5. The 0.5 s of the
        // firing update yields none.
        EXPECT_EQ(system->GetParticlesAlive(), 5) << c.name;
        entity->Destroy();
    }
}

// Switching generation off before the first update cancels the automatic firing, so the age stays
// at -2 however many updates follow.
TEST_F(ParticleSystemEntityTest, GenerationOffBeforeTheFirstUpdateKeepsItSilent)
{
    CParticleSystemEntity* entity = MakeEntity();
    entity->SetGeneration(false);
    entity->Update(0.5f);
    entity->Update(0.5f);
    EXPECT_EQ(entity->GetParticleSystem()->GetParticlesAlive(), 0);
    EXPECT_EQ(entity->GetParticleSystem()->GetAge(), -2.0f);
    entity->SetGeneration(true);
    // Switching it on fires at once, without waiting for an update, so the very next 0.5 s already
    // emits 5 particles.
    EXPECT_EQ(entity->GetParticleSystem()->GetAge(), -1.0f);
    entity->Update(0.5f);
    EXPECT_EQ(entity->GetParticleSystem()->GetParticlesAlive(), 5);

    // Without a system only the firing is marked done.
    CParticleSystemEntity empty;
    // With no system to fire, an update leaves the mark unset, while the explicit SetGeneration
    // call sets it.
    empty.Update(0.1f);
    EXPECT_FALSE(empty.IsFired());
    empty.SetGeneration(true);
    EXPECT_TRUE(empty.IsFired());
}

TEST_F(ParticleSystemEntityTest, FiniteLifetimeStopsEmissionEndlessKeepsOn)
{
    CParticleSystemEntity* finite = MakeEntity(2.0f);
    CParticleSystemEntity* endless = MakeEntity(-1.0f);
    // This update only fires, so its 0.25 s does not count towards the lifetime. The four steps of
    // 0.5 s that follow bring the finite system to exactly 2.0, where it stops.
    finite->Update(0.25f);
    endless->Update(0.25f);
    for (int i = 0; i < 4; ++i) {
        finite->Update(0.5f);
        endless->Update(0.5f);
    }
    EXPECT_EQ(finite->GetParticleSystem()->GetAge(), -2.0f);
    EXPECT_EQ(endless->GetParticleSystem()->GetAge(), -1.0f);
    endless->Update(0.5f);
    EXPECT_GT(endless->GetParticleSystem()->GetParticlesAlive(), 0);
}

// Direction 0 points up the screen, velocity (0, -100). A quarter turn of the entity makes it
// (100, 0), but only if the entity's angle is set to affect the system.
TEST_F(ParticleSystemEntityTest, EntityAngleTurnsTheEmissionForTheUpdateOnly)
{
    struct SCase
    {
        const char* name;
        bool affected;
        float vx, vy; // the first particle's velocity
    } const cases[] = {{"affected", true, 100, 0}, {"not affected", false, 0, -100}};
    for (const SCase& c : cases) {
        CParticleSystemEntity* entity = MakeEntity(-1.0f, 0.0f);
        entity->SetAngle(1.5707964f);
        entity->AffectedByEntityAngle(c.affected);
        entity->Update(0.1f);
        // After the firing update, 0.1 s at 10 a second gives exactly one particle, the one read
        // below.
        entity->Update(0.1f);
        hgeParticleSystem* system = entity->GetParticleSystem();
        ASSERT_EQ(system->GetParticlesAlive(), 1) << c.name;
        EXPECT_NEAR(system->GetParticles()[0].vecVelocity.x, c.vx, 1e-3) << c.name;
        EXPECT_NEAR(system->GetParticles()[0].vecVelocity.y, c.vy, 1e-3) << c.name;
        // The stored direction must be 0 again after the update; if the turn stayed in it, each
        // update would add the angle once more.
        EXPECT_EQ(system->info.fDirection, 0.0f) << c.name;
        entity->Destroy();
    }
}

// One factor serves both coordinates: with scales 2 and 3, the position (100, 50) becomes (300,
// 150), not (200, 150).
TEST_F(ParticleSystemEntityTest, DrawMovesTheEmitterToTheScaledScreenPosition)
{
    struct SCase
    {
        float scaleX, scaleY;
        float x, y;
    } const cases[] = {{1, 1, 100, 50}, {2, 2, 200, 100}, {2, 3, 300, 150}};
    for (const SCase& c : cases) {
        CParticleSystemEntity* entity = MakeEntity();
        entity->SetXY(100, 50);
        entity->SetScaleX(c.scaleX);
        entity->SetScaleY(c.scaleY);
        entity->Stop(); // paused entities still move their emitter
        // No update has run, so the emitter's new position can only come from drawing.
        entity->Render();
        float x, y;
        entity->GetParticleSystem()->GetPosition(&x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        entity->Destroy();
    }
}

TEST_F(ParticleSystemEntityTest, OpacityAppliesOnlyWhenAskedAndClipsWhenSet)
{
    m_particleKit.textureSizes["dot.png"] = {4, 4};
    // The kit has to know the texture's size, since hgeSprite divides by it to work out texture
    // coordinates.
    HTEXTURE texture = m_particleKit.AddTexels(4, 4, 0xFFFFFFFF);
    hgeSprite sprite(texture, 0, 0, 4, 4);
    // Hiding takes effect through the opacity: a hidden entity that ignores opacity still draws
    // its quad when Render is called directly. Half opacity turns alpha 255 into 0x80 (127.5 comes
    // out as 128).
    struct SCase
    {
        const char* name;
        bool affected;
        bool hidden;
        size_t quads;
        DWORD alpha;
    } const cases[] = {
        {"own alpha", false, false, 1, 0xFF},
        {"half opacity", true, false, 1, 0x80},
        {"hidden, opacity applied", true, true, 0, 0},
        {"hidden, own alpha", false, true, 1, 0xFF},
    };
    for (const SCase& c : cases) {
        CParticleSystemEntity* entity = MakeEntity(-1.0f, 0.0f, &sprite);
        entity->SetOpacity(0.5f);
        entity->AffectedByOpacity(c.affected);
        entity->Update(0.1f);
        // The first update fires and this one emits a single particle, hence one quad per visible
        // case.
        entity->Update(0.1f);
        if (c.hidden)
            entity->Hide();
        m_particleKit.quads.clear();
        entity->Render();
        ASSERT_EQ(m_particleKit.quads.size(), c.quads) << c.name;
        if (c.quads)
            EXPECT_EQ(m_particleKit.quads[0].v[0].col >> 24, c.alpha) << c.name;
        entity->Destroy();
    }

    CParticleSystemEntity* clipped = MakeEntity(-1.0f, 0.0f, &sprite);
    // The fractions are cut off, not rounded (10.9 becomes 10, 40.99 becomes 40), and the last two
    // values are a width and a height.
    clipped->SetClipRect(10.9f, 20.5f, 30.2f, 40.99f);
    m_particleKit.clips.clear();
    clipped->Render();
    // Both calls come even though this entity was never updated and has no particles: one sets the
    // clip, the other lifts it after drawing.
    ASSERT_EQ(m_particleKit.clips.size(), 2u);
    EXPECT_EQ((std::vector<int>{m_particleKit.clips[0].x, m_particleKit.clips[0].y, m_particleKit.clips[0].w,
                                m_particleKit.clips[0].h}),
              (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(m_particleKit.clips[1].w, 0); // back to the whole target
}

TEST_F(ParticleSystemEntityTest, UnreadableFileGivesASilentSystem)
{
    auto* entity = new CParticleSystemEntity(); // owned by the entity manager
    Manager()->AddEntity(entity);
    entity->LoadParticleSystem(m_work / "missing.psi", nullptr);
    // A failed load still leaves a system object, one that emits nothing over two updates where a
    // readable file would give 5 particles.
    ASSERT_NE(entity->GetParticleSystem(), nullptr);
    entity->Update(0.5f);
    entity->Update(0.5f);
    EXPECT_EQ(entity->GetParticleSystem()->GetParticlesAlive(), 0);
    entity->Render();
}

TEST_F(ParticleSystemEntityTest, FactoryRegistersAnUnattachedEntity)
{
    const std::string file = m_work.Write("f.psi", ParticleFiles::Psi(ParticleFiles::Fountain(10, -1, 0, 1)));
    CParticleSystemEntity* entity = Quarnel::CreateParticleSystemEntity(file, "no such sprite");
    ASSERT_NE(entity, nullptr);
    EXPECT_TRUE(entity->IsRegistered());
    EXPECT_EQ(entity->GetParent(), nullptr);
    ASSERT_NE(entity->GetParticleSystem(), nullptr);
    // An unknown sprite name leaves the sprite null but does not stop the file from loading, as
    // the emission rate shows.
    EXPECT_EQ(entity->GetParticleSystem()->info.sprite, nullptr);
    EXPECT_EQ(entity->GetParticleSystem()->info.nEmission, 10);
}

} // namespace
