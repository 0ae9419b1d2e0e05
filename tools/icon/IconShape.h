#pragma once
// The game's window icon, drawn in code: a gold magnifying glass on a deep blue tile with
// rounded corners, kSize by kSize A8R8G8B8 (0xAARRGGBB, top row first). Shared by the build
// step that embeds it and by the tests of the embedded copy.

#include <cmath>
#include <cstdint>
#include <vector>

namespace IconShape {

constexpr int kSize = 64;

struct SColour
{
    float r, g, b, a;
};

inline float Clamp01(float v)
{
    return std::fmax(0.0f, std::fmin(1.0f, v));
}

inline SColour Mix(SColour a, SColour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Distance outside a rounded square (negative inside).
inline float RoundedSquare(float x, float y, float half, float radius)
{
    float dx = std::fabs(x - kSize / 2.0f) - (half - radius);
    float dy = std::fabs(y - kSize / 2.0f) - (half - radius);
    float outside = std::hypot(std::fmax(dx, 0.0f), std::fmax(dy, 0.0f));
    return outside + std::fmin(std::fmax(dx, dy), 0.0f) - radius;
}

inline float Segment(float x, float y, float ax, float ay, float bx, float by)
{
    float dx = bx - ax, dy = by - ay;
    float t = Clamp01(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy));
    return std::hypot(ax + t * dx - x, ay + t * dy - y);
}

// The colour at one sample point, painted back to front; transparent outside the tile.
inline SColour Sample(float x, float y)
{
    const SColour clear = {0, 0, 0, 0};
    const float tile = RoundedSquare(x, y, 30.0f, 11.0f);
    if (tile > 0.0f)
        return clear;
    SColour c = Mix({0.20f, 0.42f, 0.58f, 1}, {0.07f, 0.18f, 0.29f, 1}, y / kSize);
    if (tile > -1.5f)
        c = {0.04f, 0.10f, 0.17f, 1};
    const float cx = 27.0f, cy = 27.0f;
    const float lens = std::hypot(x - cx, y - cy);
    const float handle = Segment(x, y, 39.0f, 39.0f, 52.0f, 52.0f);
    if (handle < 5.0f)
        c = handle < 3.5f ? SColour{0.55f, 0.33f, 0.14f, 1} : SColour{0.25f, 0.14f, 0.05f, 1};
    if (lens < 12.0f) {
        // The glass, lighter towards its upper left, with a small glint.
        c = Mix({0.80f, 0.93f, 0.98f, 1}, {0.42f, 0.66f, 0.80f, 1}, Clamp01((x + y - 2 * cx + 12.0f) / 24.0f));
        if (std::hypot(x - (cx - 5.0f), y - (cy - 5.0f)) < 3.0f)
            c = {1, 1, 1, 1};
    } else if (lens < 17.0f) {
        const bool edge = lens < 13.0f || lens > 16.0f;
        c = edge ? SColour{0.45f, 0.30f, 0.05f, 1} : Mix({1.0f, 0.86f, 0.45f, 1}, {0.85f, 0.62f, 0.15f, 1}, y / kSize);
    }
    return c;
}

// Four by four samples a pixel, averaged with their alpha, as A8R8G8B8.
inline std::vector<uint32_t> Draw()
{
    std::vector<uint32_t> argb(kSize * kSize, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            SColour sum = {0, 0, 0, 0};
            for (int s = 0; s < 16; ++s) {
                SColour c = Sample(x + (s % 4 + 0.5f) / 4.0f, y + (s / 4 + 0.5f) / 4.0f);
                sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
            }
            if (sum.a <= 0.0f)
                continue;
            auto byte = [](float v) { return uint32_t(std::lround(Clamp01(v) * 255.0f)); };
            argb[y * kSize + x] =
                byte(sum.a / 16.0f) << 24 | byte(sum.r / sum.a) << 16 | byte(sum.g / sum.a) << 8 | byte(sum.b / sum.a);
        }
    return argb;
}

} // namespace IconShape
