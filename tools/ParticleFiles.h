#pragma once
// Writer of the kit's particle-system description files (".psi"): the 128-byte
// little-endian record the kit's particle editor saves and hgeParticleSystem::ReadInfo
// reads, for test media and the demo-asset tool.

#include "Kit/hgeParticleSystem.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace ParticleFiles {

inline void PutU32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s += char((v >> (8 * i)) & 0xFF);
}

inline void PutFloat(std::string& s, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, sizeof v);
    PutU32(s, v);
}

// editorSprite is the editor's field of blend mode (high word) and sprite frame (low word).
inline std::string Psi(const hgeParticleSystemInfo& in, uint32_t editorSprite = 0)
{
    std::string s;
    PutU32(s, editorSprite);
    PutU32(s, uint32_t(in.nEmission));
    for (float f : {in.fLifetime, in.fParticleLifeMin, in.fParticleLifeMax, in.fDirection, in.fSpread})
        PutFloat(s, f);
    PutU32(s, in.bRelative ? 1u : 0u);
    for (float f : {in.fSpeedMin, in.fSpeedMax, in.fGravityMin, in.fGravityMax, in.fRadialAccelMin, in.fRadialAccelMax,
                    in.fTangentialAccelMin, in.fTangentialAccelMax, in.fSizeStart, in.fSizeEnd, in.fSizeVar,
                    in.fSpinStart, in.fSpinEnd, in.fSpinVar})
        PutFloat(s, f);
    for (const hgeColor& c : {in.colColorStart, in.colColorEnd})
        for (float f : {c.r, c.g, c.b, c.a})
            PutFloat(s, f);
    PutFloat(s, in.fColorVar);
    PutFloat(s, in.fAlphaVar);
    return s;
}

// A plain fountain: emission per second, lifetime (-1 endless), direction, one-second
// particles at a fixed speed, white and opaque, no variation.
inline hgeParticleSystemInfo Fountain(int emission, float lifetime, float direction, float speed)
{
    hgeParticleSystemInfo in{};
    in.nEmission = emission;
    in.fLifetime = lifetime;
    in.fParticleLifeMin = in.fParticleLifeMax = 1.0f;
    in.fDirection = direction;
    in.fSpeedMin = in.fSpeedMax = speed;
    in.fSizeStart = in.fSizeEnd = 1.0f;
    in.colColorStart = hgeColor(1, 1, 1, 1);
    in.colColorEnd = hgeColor(1, 1, 1, 1);
    return in;
}

} // namespace ParticleFiles
