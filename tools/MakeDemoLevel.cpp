// Makes the demo hidden-object level's art: a background, twelve objects drawn from simple
// shapes, the Panel's strip and the particle tail of found objects.
//   MakeDemoLevel [data folder]
// Writes <data>/Textures/Level/*.png and <data>/ParticleSystem/ObjectMoveTail.psi.
#include "tools/ImageFiles.h"
#include "tools/ParticleFiles.h"
#include "tools/ToolFiles.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Shape = std::function<bool(float x, float y)>; // x, y in -1..1

// Samples the shape once at each pixel centre, so edges are hard and pixels outside stay fully
// transparent. At size 64 the first column is u = -0.984. v grows downwards, so a shape's top has
// negative y.
std::vector<uint32_t> Paint(int size, uint32_t colour, const Shape& inside)
{
    std::vector<uint32_t> p(size_t(size) * size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
            if (inside(u, v)) {
                // A little shade towards the lower right gives the shapes some body.
                const float shade = 1.0f - 0.25f * (u + v + 2) / 4;
                // shade falls from 1 at the top left to 0.75 at the lower right. At the middle it
                // is 0.875, so a red of 0xD0 (208) becomes 182.
                const uint32_t r = uint32_t(((colour >> 16) & 0xFF) * shade),
                               g = uint32_t(((colour >> 8) & 0xFF) * shade), b = uint32_t((colour & 0xFF) * shade);
                p[size_t(y) * size + x] = 0xFF000000u | r << 16 | g << 8 | b;
            }
        }
    return p;
}

// The name doubles as the PNG's file name; colour is 0xRRGGBB, and Paint sets the alpha itself.
struct SObject
{
    const char* name;
    uint32_t colour;
    Shape shape;
};

// A vertical gradient with a slanting sine wave over it. The largest sums are 80, 132 and 80 for
// red, green and blue, so the channels pack without a clamp.
std::vector<uint32_t> Background(int w, int h)
{
    std::vector<uint32_t> p(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float t = float(y) / h;
            const float wave = 0.5f + 0.5f * std::sin(x * 0.02f + y * 0.013f);
            const uint32_t r = uint32_t(40 + 30 * t + 10 * wave), g = uint32_t(70 + 50 * t + 12 * wave),
                           b = uint32_t(60 + 20 * (1 - t));
            p[size_t(y) * w + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    return p;
}

// Starts from the Fountain settings and overrides the life, spread, speed, size and colours. The
// spread of 6.28 is about a full circle in radians, and the end colour has alpha 0, so particles
// shrink and fade out.
hgeParticleSystemInfo Tail()
{
    hgeParticleSystemInfo in = ParticleFiles::Fountain(60, -1.0f, 0.0f, 20.0f);
    in.fParticleLifeMin = 0.3f;
    in.fParticleLifeMax = 0.6f;
    in.fSpread = 6.28f;
    in.fSpeedMin = 5.0f;
    in.fSpeedMax = 30.0f;
    in.fSizeStart = 0.6f;
    in.fSizeEnd = 0.1f;
    in.colColorStart = hgeColor(1.0f, 0.95f, 0.6f, 1.0f);
    in.colColorEnd = hgeColor(1.0f, 0.6f, 0.2f, 0.0f);
    return in;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string data = argc > 1 ? argv[1] : "data";
    // Only the folders below data are made here, not data itself.
    mkdir((data + "/Textures").c_str(), 0755);
    mkdir((data + "/Textures/Level").c_str(), 0755);
    mkdir((data + "/ParticleSystem").c_str(), 0755);
    const float pi = 3.14159265f;
    // With y pointing down, the Pyramid has its tip at y = -0.8 and its base, 0.9 to each side, at
    // y = 0.8.
    const std::vector<SObject> objects = {
        {"Ball", 0xD04030, [](float x, float y) { return x * x + y * y < 0.8f; }},
        {"Box", 0xB08040, [](float x, float y) { return std::fabs(x) < 0.7f && std::fabs(y) < 0.7f; }},
        {"Pyramid", 0xE0C040,
         [](float x, float y) { return y > -0.8f && y < 0.8f && std::fabs(x) < (y + 0.8f) / 1.6f * 0.9f; }},
        {"Ring", 0x40A0E0,
         [](float x, float y) {
             // d is the squared radius, so the band lies between radii of about 0.59 and 0.92.
             const float d = x * x + y * y;
             return d < 0.85f && d > 0.35f;
         }},
        {"Star", 0xF0E060,
         [pi](float x, float y) {
             // The absolute cosine repeats every 72 degrees, giving five points from radius 0.45
             // out to 0.85. Straight up is a = -pi/2, where the cosine's argument is -pi, so one
             // point faces the top.
             const float a = std::atan2(y, x), r = std::sqrt(x * x + y * y);
             return r < 0.45f + 0.4f * std::pow(std::fabs(std::cos(2.5f * a + pi / 4)), 3.0f);
         }},
        {"Cross", 0xE0E0E0,
         [](float x, float y) {
             return (std::fabs(x) < 0.25f && std::fabs(y) < 0.85f) || (std::fabs(y) < 0.25f && std::fabs(x) < 0.85f);
         }},
        {"Gem", 0x60E090, [](float x, float y) { return std::fabs(x) + std::fabs(y) < 0.85f; }},
        {"Heart", 0xE05080,
         [](float x, float y) {
             // Flips y, because the curve below is written for y pointing up; without it the heart
             // would stand on its head.
             y = -y * 1.1f + 0.2f;
             const float a = x * x + y * y - 0.5f;
             return a * a * a - x * x * y * y * y < 0.0f;
         }},
        {"Moon", 0xE0E0A0,
         [](float x, float y) { return x * x + y * y < 0.8f && (x - 0.35f) * (x - 0.35f) + y * y > 0.5f; }},
        {"Key", 0xD0B030,
         [](float x, float y) {
             // A ring for the head, a bar for the shaft and a short tooth below it. The bar starts
             // at -0.1, inside the ring's right edge near 0, so the parts join.
             const float head = (x + 0.45f) * (x + 0.45f) + y * y;
             return (head < 0.2f && head > 0.05f) || (x > -0.1f && x < 0.85f && std::fabs(y) < 0.1f) ||
                    (x > 0.55f && x < 0.7f && y > 0 && y < 0.35f);
         }},
        {"Leaf", 0x50B040, [](float x, float y) { return x * x / 0.3f + y * y / 0.8f < 1.0f; }},
        {"Shell", 0xF0C0A0,
         [](float x, float y) {
             // Half a disc around (0, 0.5) with a transparent groove every quarter radian. The y <
             // 0.5 test also keeps the angle positive, so fmod never gives a negative remainder.
             return y < 0.5f && x * x + (y - 0.5f) * (y - 0.5f) < 0.9f &&
                    std::fmod(std::atan2(0.5f - y, x) * 4, 1.0f) > 0.12f;
         }},
    };
    bool ok = ToolFiles::WriteFile(data + "/Textures/Level/Background.png",
                                   ImageFiles::Png(1024, 768, Background(1024, 768)));
    // The write stands left of && ok, so every file is still tried after a failure; the other way
    // round, the first failure would skip the rest.
    for (const SObject& object : objects)
        ok = ToolFiles::WriteFile(data + "/Textures/Level/" + object.name + ".png",
                                  ImageFiles::Png(64, 64, Paint(64, object.colour, object.shape))) &&
             ok;
    // A shape that is true everywhere fills the whole square, leaving just the shading.
    ok = ToolFiles::WriteFile(data + "/Textures/Level/PanelBottom.png",
                              ImageFiles::Png(64, 64, Paint(64, 0x302820, [](float, float) { return true; }))) &&
         ok;
    ok = ToolFiles::WriteFile(data + "/ParticleSystem/ObjectMoveTail.psi", ParticleFiles::Psi(Tail())) && ok;
    if (!ok) {
        std::fprintf(stderr, "MakeDemoLevel: cannot write into %s\n", data.c_str());
        return 1;
    }
    return 0;
}
