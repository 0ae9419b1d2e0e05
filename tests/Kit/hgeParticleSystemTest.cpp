// Particle systems: the editor's files read field by field, seeded runs that repeat, the
// particle limit, lifetimes, moving, and drawing with and without a sprite or alpha factor.
#include "Kit/hgeParticleSystem.h"

#include "HelperTestKit.h"
#include "Kit/hgeSprite.h"
#include "Support/KitSamples.h"
#include "Support/TempDir.h"

#include <cmath>
#include <string>
#include <vector>

namespace {
// Builds an endless system whose minimum and maximum are equal, so life and speed come out the
// same for all particles and tests can count on exact numbers.
hgeParticleSystemInfo SteadyInfo(int emission, float life)
{
    // The braces set the remaining fields to zero: no gravity, acceleration, spread or variation,
    // and no sprite.
    hgeParticleSystemInfo info{};
    info.nEmission = emission;
    // A lifetime of -1 means that emission goes on until Stop is called.
    info.fLifetime = -1.0f;
    info.fParticleLifeMin = info.fParticleLifeMax = life;
    info.fSpeedMin = info.fSpeedMax = 100.0f;
    info.fSizeStart = info.fSizeEnd = 1.0f;
    info.colColorStart = hgeColor(1, 1, 1, 1);
    info.colColorEnd = hgeColor(1, 1, 1, 1);
    return info;
}

class ParticleTest : public HelperKitTest
{
protected:
    // The texture comes from the base class's m_gfx, which is built before this member. The sprite
    // covers all 32 x 32 texels.
    ParticleTest() : m_sprite(m_gfx.Texture_Create(32, 32), 0, 0, 32, 32) {}

    // Loads a sample, reads it into a zeroed info and frees the file data before returning. If
    // editorSprite is given, it receives the sprite word that the editor stored.
    hgeParticleSystemInfo ReadSample(const std::string& name, DWORD* editorSprite = nullptr)
    {
        DWORD size = 0;
        void* data = m_kit.Resource_Load(KitSamples::Path(name).c_str(), &size);
        EXPECT_NE(data, nullptr) << name;
        hgeParticleSystemInfo info{};
        EXPECT_TRUE(hgeParticleSystem::ReadInfo(data, size, &info, editorSprite)) << name;
        m_kit.Resource_Free(data);
        return info;
    }

    // Every particle's position and colour after a run of fixed steps with a moving emitter.
    static std::vector<float> Run(hgeParticleSystem& ps)
    {
        ps.FireAt(100, 100);
        std::vector<float> out;
        // Sixty steps of 1/60 make one second, with the emitter moving one pixel to the right per
        // step so that its motion affects the result too.
        for (int i = 0; i < 60; ++i) {
            ps.MoveTo(100.0f + float(i), 100.0f);
            ps.Update(1.0f / 60.0f);
        }
        for (int i = 0; i < ps.GetParticlesAlive(); ++i) {
            const hgeParticle& p = ps.GetParticles()[i];
            // Five floats per particle, in the order of the live array, so two runs compare equal
            // only if the particles also come in the same order.
            out.insert(out.end(), {p.vecLocation.x, p.vecLocation.y, p.fSize, p.fSpin, p.colColor.a});
        }
        return out;
    }

    hgeSprite m_sprite;
};
} // namespace

TEST_F(ParticleTest, SampleFileReadFieldByField)
{
    SKIP_WITHOUT_KIT_SAMPLES();
    DWORD editorSprite = 0;
    hgeParticleSystemInfo in = ReadSample("particle1.psi", &editorSprite);
    // The editor packs two numbers into one word, the blend mode in the high 16 bits and the
    // sprite frame in the low 16.
    EXPECT_EQ(editorSprite >> 16, 4u);    // blend mode
    EXPECT_EQ(editorSprite & 0xFFFF, 7u); // sprite frame
    // The stored word is no pointer, so it goes to editorSprite and the info's own sprite stays
    // null until a caller sets one.
    EXPECT_EQ(in.sprite, nullptr);
    EXPECT_EQ(in.nEmission, 376);
    EXPECT_FLOAT_EQ(in.fLifetime, -1.0f);
    EXPECT_NEAR(in.fParticleLifeMin, 0.159, 1e-3);
    EXPECT_NEAR(in.fParticleLifeMax, 0.635, 1e-3);
    EXPECT_FLOAT_EQ(in.fDirection, 0.0f);
    EXPECT_NEAR(in.fSpread, 6.28, 1e-2);
    EXPECT_FALSE(in.bRelative);
    EXPECT_NEAR(in.fSpeedMin, 300, 0.5);
    EXPECT_NEAR(in.fSpeedMax, 300, 0.5);
    EXPECT_FLOAT_EQ(in.fGravityMin, 0);
    EXPECT_FLOAT_EQ(in.fGravityMax, 0);
    EXPECT_NEAR(in.fRadialAccelMin, -786, 1);
    EXPECT_NEAR(in.fRadialAccelMax, -786, 1);
    EXPECT_NEAR(in.fTangentialAccelMin, 457, 1);
    EXPECT_NEAR(in.fTangentialAccelMax, 714, 1);
    EXPECT_NEAR(in.fSizeStart, 2.19, 1e-2);
    EXPECT_NEAR(in.fSizeEnd, 0.471, 1e-3);
    EXPECT_NEAR(in.fSizeVar, 0.357, 1e-3);
    EXPECT_NEAR(in.fSpinStart, -0.159, 1e-3);
    EXPECT_NEAR(in.fSpinEnd, -0.159, 1e-3);
    EXPECT_FLOAT_EQ(in.fSpinVar, 0);
    EXPECT_NEAR(in.colColorStart.r, 0.849, 1e-3);
    EXPECT_NEAR(in.colColorStart.g, 0.667, 1e-3);
    EXPECT_NEAR(in.colColorStart.b, 0.0556, 1e-3);
    EXPECT_FLOAT_EQ(in.colColorStart.a, 1.0f);
    EXPECT_NEAR(in.colColorEnd.r, 0.333, 1e-3);
    EXPECT_NEAR(in.colColorEnd.g, 0.159, 1e-3);
    EXPECT_NEAR(in.colColorEnd.b, 0.786, 1e-3);
    EXPECT_NEAR(in.colColorEnd.a, 0.381, 1e-3);
    EXPECT_NEAR(in.fColorVar, 0.278, 1e-3);
    EXPECT_NEAR(in.fAlphaVar, 0.881, 1e-3);

    // A custom blend in the high word, frame 10 in the low one.
    in = ReadSample("particle5.psi", &editorSprite);
    EXPECT_EQ(editorSprite, 0x00B8000Au);
    EXPECT_EQ(in.nEmission, 37);
    EXPECT_NEAR(in.fSpeedMin, 42.9, 0.1);
    EXPECT_NEAR(in.fGravityMin, 443, 1);
    EXPECT_NEAR(in.fGravityMax, 557, 1);
}

TEST_F(ParticleTest, EverySampleHoldsSensibleValues)
{
    SKIP_WITHOUT_KIT_SAMPLES();
    const char* files[] = {"particle1.psi", "particle2.psi", "particle3.psi", "particle4.psi", "particle5.psi",
                           "particle6.psi", "particle7.psi", "particle8.psi", "particle9.psi", "trail.psi"};
    for (const char* f : files) {
        // Adds the file name to any failure inside the loop, which would otherwise not tell the
        // samples apart.
        SCOPED_TRACE(f);
        DWORD editorSprite = 0;
        hgeParticleSystemInfo in = ReadSample(f, &editorSprite);
        EXPECT_LT(editorSprite & 0xFFFF, 16u);
        EXPECT_GT(in.nEmission, 0);
        EXPECT_LE(in.nEmission, 1000);
        // Either the endless mark or a plausible time in seconds. A field read from the wrong
        // offset would most likely fall outside both.
        EXPECT_TRUE(in.fLifetime == -1.0f || (in.fLifetime > 0 && in.fLifetime < 100));
        EXPECT_GE(in.fParticleLifeMin, 0.0f);
        EXPECT_LE(in.fParticleLifeMin, in.fParticleLifeMax);
        EXPECT_LT(in.fParticleLifeMax, 10.0f);
        EXPECT_GE(in.fSpread, 0.0f);
        EXPECT_LE(in.fSpread, 6.3f);
        EXPECT_LE(in.fSpeedMin, in.fSpeedMax);
        EXPECT_LT(std::fabs(in.fSpeedMax), 1000.0f);
        EXPECT_LE(in.fGravityMin, in.fGravityMax);
        EXPECT_GT(in.fSizeStart, 0.0f);
        EXPECT_LT(in.fSizeStart, 10.0f);
        // Variations and colour parts are fractions, so 0 to 1 is their whole range.
        for (float v : {in.fSizeVar, in.fSpinVar, in.fColorVar, in.fAlphaVar, in.colColorStart.r, in.colColorStart.g,
                        in.colColorStart.b, in.colColorStart.a, in.colColorEnd.r, in.colColorEnd.g, in.colColorEnd.b,
                        in.colColorEnd.a}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
        }
    }
}

TEST_F(ParticleTest, ShortOrMissingFilesEmitNothing)
{
    char bytes[127] = {};
    // An emission of 5 instead of zero lets the check below tell an untouched info from one that
    // was cleared.
    hgeParticleSystemInfo info = SteadyInfo(5, 1);
    EXPECT_FALSE(hgeParticleSystem::ReadInfo(bytes, sizeof bytes, &info));
    EXPECT_EQ(info.nEmission, 5); // untouched

    TempDir dir;
    // The bytes are not zero on purpose: an emission read from them would be 0x7F7F7F7F, a huge
    // number, so a partly read file would show up as live particles.
    std::string shortFile = dir.Write("short.psi", std::string(100, '\x7f'));
    for (const std::string& name : {dir / "missing.psi", shortFile}) {
        hgeParticleSystem ps(name.c_str(), &m_sprite);
        ps.Fire();
        for (int i = 0; i < 10; ++i)
            ps.Update(0.1f);
        EXPECT_EQ(ps.GetParticlesAlive(), 0) << name;
        ps.Render();
    }
    EXPECT_TRUE(m_kit.quads.empty());
}

TEST_F(ParticleTest, SeededRunsRepeat)
{
    SKIP_WITHOUT_KIT_SAMPLES();
    hgeParticleSystem ps(KitSamples::Path("particle2.psi").c_str(), &m_sprite);
    m_kit.Random_Seed(1234);
    std::vector<float> first = Run(ps);
    // Two empty runs would also be equal, so the comparison below means something only when
    // particles are left.
    ASSERT_FALSE(first.empty());

    hgeParticleSystem again(KitSamples::Path("particle2.psi").c_str(), &m_sprite);
    // Seeding comes right before the run, after the system is built, so both runs start at the
    // same point of the random sequence.
    m_kit.Random_Seed(1234);
    EXPECT_EQ(Run(again), first);

    hgeParticleSystem other(KitSamples::Path("particle2.psi").c_str(), &m_sprite);
    m_kit.Random_Seed(99);
    // Another seed must change the result; otherwise equal runs could simply mean that no random
    // numbers are used.
    EXPECT_NE(Run(other), first);
}

TEST_F(ParticleTest, EmissionLifetimeAndLimit)
{
    hgeParticleSystemInfo info = SteadyInfo(100, 10.0f);
    hgeParticleSystem ps(&info);
    // The age doubles as a state: -2 is stopped, -1 is running without end, and values from 0 up
    // are seconds since firing.
    EXPECT_FLOAT_EQ(ps.GetAge(), -2.0f); // a new system is stopped
    ps.Update(1.0f);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);

    ps.Fire();
    EXPECT_FLOAT_EQ(ps.GetAge(), -1.0f); // endless
    ps.Update(0.5f);
    // 100 particles a second for half a second; with a life of 10 seconds none dies during these
    // steps.
    EXPECT_EQ(ps.GetParticlesAlive(), 50);
    // Each of these steps is worth 0.5 particle. Dropping the fraction would lose slow emission
    // entirely at short frame times.
    ps.Update(0.005f); // half a particle is carried over
    ps.Update(0.005f);
    EXPECT_EQ(ps.GetParticlesAlive(), 51);

    // Never more than the limit, whatever the step.
    info.nEmission = 100000;
    hgeParticleSystem many(&info);
    many.Fire();
    many.Update(1.0f);
    EXPECT_EQ(many.GetParticlesAlive(), hgeParticleSystem::kMaxParticles);
    // At this step the particles due number about 1e14, far more than an int holds, so the limit
    // has to apply before the count is converted.
    many.Update(1e9f);
    EXPECT_LE(many.GetParticlesAlive(), hgeParticleSystem::kMaxParticles);

    // A finite lifetime stops emission; the particles then die out.
    info = SteadyInfo(10, 0.5f);
    info.fLifetime = 2.0f;
    hgeParticleSystem timed(&info);
    timed.Fire();
    EXPECT_FLOAT_EQ(timed.GetAge(), 0.0f);
    // Nineteen steps reach 1.9 of the 2 seconds, so the system is still emitting.
    for (int i = 0; i < 19; ++i)
        timed.Update(0.1f);
    EXPECT_GT(timed.GetParticlesAlive(), 0);
    // Two steps rather than one, because twenty additions of 0.1 in float need not reach 2.0
    // exactly.
    timed.Update(0.1f);
    timed.Update(0.1f);
    EXPECT_FLOAT_EQ(timed.GetAge(), -2.0f);
    // Six steps make 0.6 seconds, more than the particle life of 0.5, so even the youngest is
    // gone.
    for (int i = 0; i < 6; ++i)
        timed.Update(0.1f);
    EXPECT_EQ(timed.GetParticlesAlive(), 0);

    // Stop keeps the live particles unless told to kill them.
    ps.Stop();
    EXPECT_EQ(ps.GetParticlesAlive(), 51);
    // Time passes while stopped: the count neither grows, as emission has ended, nor falls, as the
    // particles have most of their 10 seconds left.
    ps.Update(0.5f);
    EXPECT_EQ(ps.GetParticlesAlive(), 51);
    ps.Stop(true);
    EXPECT_EQ(ps.GetParticlesAlive(), 0);
}

TEST_F(ParticleTest, ParticlesLeaveInTheirDirectionAndMoveWithTheEmitterOnlyWhenAsked)
{
    hgeParticleSystemInfo info = SteadyInfo(10, 5.0f);
    info.fDirection = 1.5707964f; // to the right (0 is straight up)
    hgeParticleSystem ps(&info);
    ps.FireAt(100, 50);
    // 10 a second for 0.1 seconds gives exactly one particle, the one followed below.
    ps.Update(0.1f);
    ASSERT_EQ(ps.GetParticlesAlive(), 1);
    ps.Update(0.5f);
    const hgeParticle& p = ps.GetParticles()[0];
    EXPECT_NEAR(p.vecVelocity.x, 100, 1e-2);
    EXPECT_NEAR(p.vecVelocity.y, 0, 1e-2);
    EXPECT_NEAR(p.vecLocation.y, 50, 2.01); // emitted within 2 pixels of the emitter
    // The value is copied because p refers into the live array and would show any later shift.
    float before = p.vecLocation.x;

    ps.Stop();
    ps.MoveTo(300, 50);
    EXPECT_FLOAT_EQ(ps.GetParticles()[0].vecLocation.x, before);
    // With the third argument true the particles move by the emitter's own step, here 310 - 300 =
    // 10 in x.
    ps.MoveTo(310, 60, true);
    EXPECT_FLOAT_EQ(ps.GetParticles()[0].vecLocation.x, before + 10);
    float x, y;
    ps.GetPosition(&x, &y);
    EXPECT_EQ(x, 310);
    EXPECT_EQ(y, 60);

    // Tracking has to be on before the update, as the box is gathered while the particles are
    // moved.
    ps.TrackBoundingBox(true);
    ps.Update(0.01f);
    hgeRect box;
    ps.GetBoundingBox(&box);
    EXPECT_FALSE(box.IsClean());
    // With a single particle both edges would be the same, and the test could not tell them apart.
    ASSERT_GT(ps.GetParticlesAlive(), 1);
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < ps.GetParticlesAlive(); ++i) {
        minX = std::fmin(minX, ps.GetParticles()[i].vecLocation.x);
        maxX = std::fmax(maxX, ps.GetParticles()[i].vecLocation.x);
    }
    // The box spans the particle positions themselves, without the size of a sprite around them.
    EXPECT_FLOAT_EQ(box.x1, minX);
    EXPECT_FLOAT_EQ(box.x2, maxX);
}

TEST_F(ParticleTest, DrawingWithoutASpriteDrawsNothing)
{
    SKIP_WITHOUT_KIT_SAMPLES();
    hgeParticleSystem ps(KitSamples::Path("particle1.psi").c_str(), nullptr);
    ps.Fire();
    ps.Update(0.1f);
    // Live particles are needed here, so that the empty record is due to the null sprite and not
    // to an empty system.
    ASSERT_GT(ps.GetParticlesAlive(), 0);
    ps.Render();
    ps.RenderWithAlpha(0.5f);
    EXPECT_TRUE(m_kit.quads.empty());
}

TEST_F(ParticleTest, RenderWithAlphaScalesEveryParticle)
{
    hgeParticleSystemInfo info = SteadyInfo(10, 5.0f);
    info.colColorStart = info.colColorEnd = hgeColor(1.0f, 0.0f, 0.0f, 1.0f);
    info.sprite = &m_sprite;
    // Corners 0 and 2 get different colours and the others stay white, so restoring all four from
    // one saved colour would be noticed.
    m_sprite.SetColor(0xFF00FF00, 0);
    m_sprite.SetColor(0xFF0000FF, 2);
    hgeParticleSystem ps(&info);
    ps.FireAt(50, 50);
    ps.Update(0.3f);
    ASSERT_EQ(ps.GetParticlesAlive(), 3);
    // Scale and shift apply when drawing; the stored particle positions do not change.
    ps.SetScale(2.0f);
    ps.Transpose(5, 0);

    ps.Render();
    ps.RenderWithAlpha(0.5f);
    // Three quads from Render come first, then three from RenderWithAlpha, so quad 3 shows the
    // first particle again with half the alpha.
    ASSERT_EQ(m_kit.quads.size(), 6u);
    EXPECT_EQ(m_kit.quads[0].v[0].col, 0xFFFF0000u);
    EXPECT_EQ(m_kit.quads[3].v[0].col & 0x00FFFFFF, 0x00FF0000u);
    // Half of 255 is 127.5, so the tolerance accepts rounding either way.
    EXPECT_NEAR(double(m_kit.quads[3].v[0].col >> 24), 127.5, 1.0);
    // Drawn at the scaled and shifted particle position (the sprite's hot spot is 0, 0).
    const hgeParticle& p = ps.GetParticles()[0];
    EXPECT_NEAR(m_kit.quads[0].v[0].x, p.vecLocation.x * 2 + 5, 1e-3);
    // Every corner's own colour comes back.
    EXPECT_EQ(m_sprite.GetColor(0), 0xFF00FF00u);
    EXPECT_EQ(m_sprite.GetColor(1), 0xFFFFFFFFu);
    EXPECT_EQ(m_sprite.GetColor(2), 0xFF0000FFu);

    // A negative start red keeps the sprite's colour and changes only the alpha.
    m_kit.quads.clear();
    ps.info.colColorStart.r = -1.0f;
    ps.RenderWithAlpha(0.5f);
    ASSERT_EQ(m_kit.quads.size(), 3u);
    // 255 x 0.5 is cut to 127, or 0x7F, and the green is corner 0's own colour.
    EXPECT_EQ(m_kit.quads[0].v[0].col, 0x7F00FF00u);
}
