/*
 * Simulates and draws particles kept in a fixed array whose first nParticlesAlive slots are the
 * live ones. A file or a ready description fills info, Init leaves the emitter stopped and Fire
 * starts it. Update then ages and moves the live particles, drops the dead, lets Emit add new ones
 * and records where the emitter stood; MoveTo between updates sets the path Emit spreads them
 * along. fAge doubles as the state: -2 is stopped, -1 runs without end, and 0 or more counts the
 * seconds since Fire.
 */
#include "Kit/hgeParticleSystem.h"

#include "Kit/DataFault.h"
#include "Kit/HelperKit.h"
#include "Kit/hgeSprite.h"

#include <cmath>
#include <cstring>

namespace {
const float kHalfPi = 1.57079632679489661923f;

// Little-endian reads from the editor's record.
DWORD ReadU32(const unsigned char* p)
{
    // Each byte is widened to DWORD before its shift, since a byte of 0x80 or more moved up 24
    // bits would not fit a signed int. The bytes 00 00 80 3F give 0x3F800000.
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

float ReadFloat(const unsigned char* p)
{
    uint32_t bits = ReadU32(p);
    float f;
    // Copying the bits avoids the undefined behaviour of reading an integer through a float
    // pointer; 0x3F800000 becomes 1.0.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// A cursor that moves four bytes a read and checks no bounds: the caller must have made sure the
// whole record is there. The order of the calls is the file layout, so they cannot be rearranged.
class RecordReader
{
public:
    explicit RecordReader(const unsigned char* p) : m_p(p) {}
    DWORD U32()
    {
        DWORD v = ReadU32(m_p);
        m_p += 4;
        return v;
    }
    int Int() { return int(int32_t(U32())); }
    float Float()
    {
        float v = ReadFloat(m_p);
        m_p += 4;
        return v;
    }
    hgeColor Color()
    {
        // Separate statements fix the order r, g, b, a; as arguments of one call the reads could
        // be evaluated in any order.
        hgeColor c;
        c.r = Float();
        c.g = Float();
        c.b = Float();
        c.a = Float();
        return c;
    }

private:
    const unsigned char* m_p;
};
} // namespace

bool hgeParticleSystem::ReadInfo(const void* data, DWORD size, hgeParticleSystemInfo* psi, DWORD* editorSprite)
{
    // This one check covers all the reads below, which take exactly 128 bytes: 32 up to the
    // boolean, 56 for fourteen floats, 32 for two colours and 8 for the variations. Longer data is
    // accepted and its tail ignored.
    if (!data || size < kInfoFileSize)
        return false;
    RecordReader r(static_cast<const unsigned char*>(data));
    // Filled apart and copied to psi at the end, so the caller's structure is never left half
    // written.
    hgeParticleSystemInfo in;
    DWORD spriteField = r.U32();
    in.sprite = nullptr;
    in.nEmission = r.Int();
    in.fLifetime = r.Float();
    in.fParticleLifeMin = r.Float();
    in.fParticleLifeMax = r.Float();
    in.fDirection = r.Float();
    in.fSpread = r.Float();
    // A one-byte bool padded to four bytes by the editor's build.
    in.bRelative = (r.U32() & 0xFF) != 0;
    in.fSpeedMin = r.Float();
    in.fSpeedMax = r.Float();
    in.fGravityMin = r.Float();
    in.fGravityMax = r.Float();
    in.fRadialAccelMin = r.Float();
    in.fRadialAccelMax = r.Float();
    in.fTangentialAccelMin = r.Float();
    in.fTangentialAccelMax = r.Float();
    in.fSizeStart = r.Float();
    in.fSizeEnd = r.Float();
    in.fSizeVar = r.Float();
    in.fSpinStart = r.Float();
    in.fSpinEnd = r.Float();
    in.fSpinVar = r.Float();
    in.colColorStart = r.Color();
    in.colColorEnd = r.Color();
    in.fColorVar = r.Float();
    in.fAlphaVar = r.Float();
    *psi = in;
    if (editorSprite)
        *editorSprite = spriteField;
    return true;
}

hgeParticleSystem::hgeParticleSystem(const char* filename, hgeSprite* sprite) : hge(HelperKit::Acquire())
{
    // Zeroed first because ReadInfo leaves info alone when it fails, and a failed load gives no
    // data to read at all.
    info = hgeParticleSystemInfo{};
    DWORD size = 0;
    void* data = filename ? hge->Resource_Load(filename, &size) : nullptr;
    if (data) {
        if (!ReadInfo(data, size, &info)) {
            const std::string line = std::string("Particle system file ") + filename + " is too short (" +
                                     std::to_string(size) + " bytes)";
            hge->System_Log("%s", line.c_str());
            DataFault::Report(line);
        }
        hge->Resource_Free(data);
    }
    // A file that could not be read leaves nEmission 0: nothing is ever emitted.
    info.sprite = sprite;
    Init();
}

hgeParticleSystem::hgeParticleSystem(const hgeParticleSystemInfo* psi) : hge(HelperKit::Acquire())
{
    info = *psi;
    Init();
}

// The new object acquires the kit for itself, as its own destructor will release it; the
// assignment copies the rest.
hgeParticleSystem::hgeParticleSystem(const hgeParticleSystem& ps) : hge(HelperKit::Acquire())
{
    *this = ps;
}

hgeParticleSystem::~hgeParticleSystem()
{
    hge->Release();
}

// Copies the running state as well as the description, so the copy goes on from the same moment.
// The hge pointer stays as it is, and only the live slots are copied because the others hold
// nothing that is read before Emit fills them.
hgeParticleSystem& hgeParticleSystem::operator=(const hgeParticleSystem& ps)
{
    if (this == &ps)
        return *this;
    info = ps.info;
    fAge = ps.fAge;
    fEmissionResidue = ps.fEmissionResidue;
    vecPrevLocation = ps.vecPrevLocation;
    vecLocation = ps.vecLocation;
    fTx = ps.fTx;
    fTy = ps.fTy;
    fScale = ps.fScale;
    nParticlesAlive = ps.nParticlesAlive;
    rectBoundingBox = ps.rectBoundingBox;
    bUpdateBoundingBox = ps.bUpdateBoundingBox;
    for (int i = 0; i < nParticlesAlive; ++i)
        particles[i] = ps.particles[i];
    return *this;
}

void hgeParticleSystem::Init()
{
    vecLocation = hgeVector();
    vecPrevLocation = hgeVector();
    fTx = fTy = 0.0f;
    fScale = 1.0f;
    fEmissionResidue = 0.0f;
    nParticlesAlive = 0;
    fAge = -2.0f;
    rectBoundingBox.Clear();
    bUpdateBoundingBox = false;
}

void hgeParticleSystem::Update(float fDeltaTime)
{
    // Only a timed run ages; -1 and -2 are below zero and stay put. The lifetime is tested before
    // emission, so the step that reaches it sends out nothing new.
    if (fAge >= 0.0f) {
        fAge += fDeltaTime;
        if (fAge >= info.fLifetime)
            fAge = -2.0f;
    }

    if (bUpdateBoundingBox)
        rectBoundingBox.Clear();

    // i advances only past a survivor, because after a removal the slot holds a particle not yet
    // handled in this step. With 5 alive and slot 1 dead, slot 4 is copied into slot 1 and slot 1
    // is looked at again.
    for (int i = 0; i < nParticlesAlive;) {
        hgeParticle& par = particles[i];
        par.fAge += fDeltaTime;
        if (par.fAge >= par.fTerminalAge) {
            // The last live particle takes the dead one's slot.
            --nParticlesAlive;
            par = particles[nParticlesAlive];
            continue;
        }
        hgeVector radial = par.vecLocation - vecLocation;
        radial.Normalize();
        // The perpendicular has to be taken while radial still has its normalized length; after
        // the scaling below, the radial acceleration would leak into the tangential one.
        hgeVector tangential(-radial.y, radial.x);
        radial *= par.fRadialAccel;
        tangential *= par.fTangentialAccel;
        par.vecVelocity += (radial + tangential) * fDeltaTime;
        par.vecVelocity.y += par.fGravity * fDeltaTime;
        par.vecLocation += par.vecVelocity * fDeltaTime;

        par.fSpin += par.fSpinDelta * fDeltaTime;
        par.fSize += par.fSizeDelta * fDeltaTime;
        par.colColor += par.colColorDelta * fDeltaTime;

        if (bUpdateBoundingBox)
            rectBoundingBox.Encapsulate(par.vecLocation.x, par.vecLocation.y);
        ++i;
    }

    // Emission comes after the ageing loop, so new particles start at age 0 and are first moved by
    // the next update.
    if (fAge != -2.0f && info.nEmission > 0 && fDeltaTime > 0.0f) {
        // The fraction carried over keeps the rate right at any frame length. At 100 a second and
        // steps of 0.016 s, the first step needs 1.6, creates 1 and keeps 0.6; the next needs 2.2,
        // creates 2 and keeps 0.2.
        float needed = float(info.nEmission) * fDeltaTime + fEmissionResidue;
        // More than the system can hold is never needed (and a huge step must not overflow).
        int created = needed >= float(kMaxParticles) ? kMaxParticles : int(needed);
        fEmissionResidue = needed >= float(kMaxParticles) ? 0.0f : needed - float(created);
        Emit(created);
    }

    vecPrevLocation = vecLocation;
}

// Stops silently when the array is full; the surplus is dropped, not owed to a later update. The
// order of the random calls matters: changing it changes what a given seed produces.
void hgeParticleSystem::Emit(int count)
{
    for (int i = 0; i < count && nParticlesAlive < kMaxParticles; ++i) {
        hgeParticle& par = particles[nParticlesAlive];

        par.fAge = 0.0f;
        par.fTerminalAge = hge->Random_Float(info.fParticleLifeMin, info.fParticleLifeMax);

        // Spread along the path the emitter took since the last update.
        par.vecLocation = vecPrevLocation + (vecLocation - vecPrevLocation) * hge->Random_Float(0.0f, 1.0f);
        par.vecLocation.x += hge->Random_Float(-2.0f, 2.0f);
        par.vecLocation.y += hge->Random_Float(-2.0f, 2.0f);

        // Angle 0 of cos and sin points along x, so a quarter turn is taken off to make direction
        // 0 point to negative y, which is up on the screen. A spread of 1 gives offsets from -0.5
        // to 0.5.
        float ang = info.fDirection - kHalfPi + hge->Random_Float(0.0f, info.fSpread) - info.fSpread / 2.0f;
        if (info.bRelative)
            ang += (vecPrevLocation - vecLocation).Angle() + kHalfPi;
        par.vecVelocity.x = std::cos(ang);
        par.vecVelocity.y = std::sin(ang);
        par.vecVelocity *= hge->Random_Float(info.fSpeedMin, info.fSpeedMax);

        par.fGravity = hge->Random_Float(info.fGravityMin, info.fGravityMax);
        par.fRadialAccel = hge->Random_Float(info.fRadialAccelMin, info.fRadialAccelMax);
        par.fTangentialAccel = hge->Random_Float(info.fTangentialAccelMin, info.fTangentialAccelMax);

        // A particle that lives no time at all still needs finite rates of change.
        const float life = par.fTerminalAge > 0.0f ? par.fTerminalAge : 1.0f;

        // The variation sets how far towards the end value a particle may start, and the delta
        // then brings it to the end value at its terminal age. With start 1, end 3 and variation
        // 0.5 the size begins between 1 and 2; one starting at 1.5 with 2 seconds to live grows by
        // 0.75 a second.
        par.fSize =
            hge->Random_Float(info.fSizeStart, info.fSizeStart + (info.fSizeEnd - info.fSizeStart) * info.fSizeVar);
        par.fSizeDelta = (info.fSizeEnd - par.fSize) / life;

        par.fSpin =
            hge->Random_Float(info.fSpinStart, info.fSpinStart + (info.fSpinEnd - info.fSpinStart) * info.fSpinVar);
        par.fSpinDelta = (info.fSpinEnd - par.fSpin) / life;

        const hgeColor& c0 = info.colColorStart;
        const hgeColor& c1 = info.colColorEnd;
        par.colColor.r = hge->Random_Float(c0.r, c0.r + (c1.r - c0.r) * info.fColorVar);
        par.colColor.g = hge->Random_Float(c0.g, c0.g + (c1.g - c0.g) * info.fColorVar);
        par.colColor.b = hge->Random_Float(c0.b, c0.b + (c1.b - c0.b) * info.fColorVar);
        par.colColor.a = hge->Random_Float(c0.a, c0.a + (c1.a - c0.a) * info.fAlphaVar);
        par.colColorDelta = (c1 - par.colColor) / life;

        if (bUpdateBoundingBox)
            rectBoundingBox.Encapsulate(par.vecLocation.x, par.vecLocation.y);
        ++nParticlesAlive;
    }
}

void hgeParticleSystem::MoveTo(float x, float y, bool bMoveParticles)
{
    // Moving the particles too shifts the previous location by the same amount, so the jump itself
    // adds nothing to the path the next emission is spread along.
    if (bMoveParticles) {
        hgeVector d(x - vecLocation.x, y - vecLocation.y);
        for (int i = 0; i < nParticlesAlive; ++i)
            particles[i].vecLocation += d;
        vecPrevLocation += d;
    } else if (fAge == -2.0f) {
        // A stopped system starts its next emission here, not along a path from the old spot.
        vecPrevLocation = hgeVector(x, y);
    } else {
        vecPrevLocation = vecLocation;
    }
    vecLocation = hgeVector(x, y);
}

void hgeParticleSystem::FireAt(float x, float y)
{
    // Stopping first makes MoveTo take its stopped branch; otherwise the first particles would be
    // strewn between the old place and the new one.
    Stop();
    MoveTo(x, y);
    Fire();
}

void hgeParticleSystem::Fire()
{
    // Restarts the clock without touching live particles. Just the exact value -1 means endless.
    fAge = info.fLifetime == -1.0f ? -1.0f : 0.0f;
}

// By default only emission ends, and the live particles play out through further updates.
void hgeParticleSystem::Stop(bool bKillParticles)
{
    fAge = -2.0f;
    if (bKillParticles) {
        nParticlesAlive = 0;
        rectBoundingBox.Clear();
    }
}

void hgeParticleSystem::Render()
{
    DrawParticles(1.0f);
}

void hgeParticleSystem::RenderWithAlpha(float alpha)
{
    DrawParticles(alpha);
}

void hgeParticleSystem::DrawParticles(float alphaFactor)
{
    hgeSprite* sprite = info.sprite;
    if (!sprite)
        return;
    // The sprite may be shared with other users, so its four corner colours are saved here and put
    // back after the loop.
    DWORD saved[4];
    for (int i = 0; i < 4; ++i)
        saved[i] = sprite->GetColor(i);
    const bool keepSpriteColour = info.colColorStart.r < 0.0f;
    for (int i = 0; i < nParticlesAlive; ++i) {
        const hgeParticle& par = particles[i];
        if (keepSpriteColour) {
            // Only the alpha follows the particle here, clamped to a byte: 0.5 at factor 1 gives
            // 127.5, cut to 127. The red, green and blue come from the sprite's first corner.
            float a = 255.0f * par.colColor.a * alphaFactor;
            DWORD alpha = a <= 0.0f ? 0 : (a >= 255.0f ? 255 : DWORD(a));
            sprite->SetColor((saved[0] & 0x00FFFFFF) | (alpha << 24));
        } else {
            hgeColor c = par.colColor;
            c.a *= alphaFactor;
            sprite->SetColor(c.GetHWColor());
        }
        sprite->RenderEx(par.vecLocation.x * fScale + fTx, par.vecLocation.y * fScale + fTy, par.fSpin * par.fAge,
                         par.fSize * fScale);
    }
    for (int i = 0; i < 4; ++i)
        sprite->SetColor(saved[i], i);
}

hgeRect* hgeParticleSystem::GetBoundingBox(hgeRect* rect) const
{
    *rect = rectBoundingBox;
    // An empty box has no corners to scale. The box encloses particle centres, not their drawn
    // size, and leaves out the offset set by Transpose.
    if (!rect->IsClean()) {
        rect->x1 *= fScale;
        rect->y1 *= fScale;
        rect->x2 *= fScale;
        rect->y2 *= fScale;
    }
    return rect;
}
