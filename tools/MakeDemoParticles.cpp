// Makes the demo's particle system: a soft spark image and a description file in the
// kit's particle format, a slow endless fountain of warm sparks rising and fading.
//   MakeDemoParticles [data folder]
// Writes <data>/Textures/DemoSpark.png and <data>/Particles/DemoSparks.psi.
#include "tools/ImageFiles.h"
#include "tools/ToolFiles.h"
#include "tools/ParticleFiles.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using ToolFiles::WriteFile;

// A white disc whose alpha falls off from the centre; the particle colours tint it.
std::vector<uint32_t> Spark(int size)
{
    std::vector<uint32_t> p(size_t(size) * size);
    const float r0 = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f - r0) / r0, dy = (y + 0.5f - r0) / r0;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::fmax(0.0f, 1.0f - d);
            a = a * a;
            p[size_t(y) * size + x] = uint32_t(std::lround(a * 255.0f)) << 24 | 0x00FFFFFF;
        }
    return p;
}

hgeParticleSystemInfo Sparks()
{
    hgeParticleSystemInfo in = ParticleFiles::Fountain(40, -1.0f, 0.0f, 140.0f);
    in.fParticleLifeMin = 1.2f;
    in.fParticleLifeMax = 2.0f;
    in.fSpread = 0.9f;
    in.fSpeedMin = 100.0f;
    in.fSpeedMax = 180.0f;
    in.fGravityMin = -10.0f;
    in.fGravityMax = 10.0f;
    in.fTangentialAccelMin = -20.0f;
    in.fTangentialAccelMax = 20.0f;
    in.fSizeStart = 0.8f;
    in.fSizeEnd = 0.2f;
    in.fSizeVar = 0.5f;
    in.fSpinStart = 0.0f;
    in.fSpinEnd = 3.0f;
    in.colColorStart = hgeColor(1.0f, 0.85f, 0.4f, 1.0f);
    in.colColorEnd = hgeColor(1.0f, 0.3f, 0.1f, 0.0f);
    in.fColorVar = 0.2f;
    in.fAlphaVar = 0.1f;
    return in;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string data = argc > 1 ? argv[1] : "data";
    mkdir((data + "/Textures").c_str(), 0755);
    mkdir((data + "/Particles").c_str(), 0755);
    const int size = 32;
    bool ok = WriteFile(data + "/Textures/DemoSpark.png", ImageFiles::Png(size, size, Spark(size)));
    ok = WriteFile(data + "/Particles/DemoSparks.psi", ParticleFiles::Psi(Sparks())) && ok;
    if (!ok) {
        std::fprintf(stderr, "MakeDemoParticles: cannot write into %s\n", data.c_str());
        return 1;
    }
    return 0;
}
