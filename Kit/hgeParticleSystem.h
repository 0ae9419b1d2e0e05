#pragma once
// A particle system: an emitter that, once fired, sends out nEmission particles a second
// (at most kMaxParticles alive at a time) for fLifetime seconds, or until stopped when the
// lifetime is -1, each particle moving under its speed, gravity and accelerations and
// fading from the start to the end colour over its own life.
//
// The description file is the 128-byte little-endian record the kit's particle editor
// writes (see ReadInfo); it is read through the kit's Resource_Load. A file that cannot be
// read gives a system that emits nothing. Random numbers come from the kit object, so a
// run with the same seed repeats. Without a sprite the system simulates but draws nothing.
// Main thread only.

#include "Kit/HGE.h"
#include "Kit/hgeColor.h"
#include "Kit/hgeRect.h"
#include "Kit/hgeVector.h"

class hgeSprite;

struct hgeParticleSystemInfo
{
    hgeSprite* sprite;
    int nEmission; // particles a second
    float fLifetime;

    float fParticleLifeMin;
    float fParticleLifeMax;

    float fDirection; // radians, 0 is straight up
    float fSpread;
    bool bRelative; // direction relative to the emitter's movement

    float fSpeedMin;
    float fSpeedMax;

    float fGravityMin;
    float fGravityMax;

    float fRadialAccelMin;
    float fRadialAccelMax;

    float fTangentialAccelMin;
    float fTangentialAccelMax;

    float fSizeStart;
    float fSizeEnd;
    float fSizeVar;

    float fSpinStart;
    float fSpinEnd;
    float fSpinVar;

    hgeColor colColorStart; // a negative red keeps the sprite's own colour
    hgeColor colColorEnd;
    float fColorVar;
    float fAlphaVar;
};

struct hgeParticle
{
    hgeVector vecLocation;
    hgeVector vecVelocity;

    float fGravity;
    float fRadialAccel;
    float fTangentialAccel;

    float fSpin;
    float fSpinDelta;

    float fSize;
    float fSizeDelta;

    hgeColor colColor;
    hgeColor colColorDelta;

    float fAge;
    float fTerminalAge;
};

class hgeParticleSystem
{
public:
    static constexpr int kMaxParticles = 500;
    static constexpr DWORD kInfoFileSize = 128;

    hgeParticleSystemInfo info;

    hgeParticleSystem(const char* filename, hgeSprite* sprite);
    explicit hgeParticleSystem(const hgeParticleSystemInfo* psi);
    hgeParticleSystem(const hgeParticleSystem& ps);
    ~hgeParticleSystem();
    hgeParticleSystem& operator=(const hgeParticleSystem& ps);

    // Reads the editor's record field by field: a 32-bit field where the editor keeps the
    // blend mode (high word) and sprite frame (low word), the emission count, four floats
    // of lifetimes and direction, the spread, a 32-bit boolean, fourteen floats of speed,
    // gravity, accelerations, size and spin, the start and end colours as r, g, b, a floats,
    // and the colour and alpha variations. False (and info untouched) when size is short.
    // The sprite member is set to null; editorSprite, when given, receives the raw field.
    static bool ReadInfo(const void* data, DWORD size, hgeParticleSystemInfo* psi, DWORD* editorSprite = nullptr);

    void Render();
    // As Render with every particle's alpha multiplied by alpha.
    void RenderWithAlpha(float alpha);
    void FireAt(float x, float y);
    void Fire();
    void Stop(bool bKillParticles = false);
    void Update(float fDeltaTime);
    void MoveTo(float x, float y, bool bMoveParticles = false);
    void Transpose(float x, float y)
    {
        fTx = x;
        fTy = y;
    }
    void SetScale(float scale) { fScale = scale; }
    void TrackBoundingBox(bool bTrack) { bUpdateBoundingBox = bTrack; }

    int GetParticlesAlive() const { return nParticlesAlive; }
    float GetAge() const { return fAge; }
    void SetAge(float age) { fAge = age; }
    void GetPosition(float* x, float* y) const
    {
        *x = vecLocation.x;
        *y = vecLocation.y;
    }
    void GetTransposition(float* x, float* y) const
    {
        *x = fTx;
        *y = fTy;
    }
    float GetScale() const { return fScale; }
    hgeRect* GetBoundingBox(hgeRect* rect) const;
    // The live particles, oldest slots first (tests and custom drawing).
    const hgeParticle* GetParticles() const { return particles; }

private:
    void Init();
    void Emit(int count);
    void DrawParticles(float alphaFactor);

    HGE* hge;

    float fAge;
    float fEmissionResidue;

    hgeVector vecPrevLocation;
    hgeVector vecLocation;
    float fTx, fTy;
    float fScale;

    int nParticlesAlive;
    hgeRect rectBoundingBox;
    bool bUpdateBoundingBox;

    hgeParticle particles[kMaxParticles];
};
