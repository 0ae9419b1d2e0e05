// Makes the demo hidden-object level's art: a study at dusk painted in one-point perspective
// (Background.jpg), the things in front of it that cover what lies behind (Foreground.png),
// the objects that lie about the room, drawn from simple shapes in the room's own colours,
// the Panel's strip, the hint's ring, the ending's plaque and glint, and the particle tail of
// found objects.
//   MakeDemoLevel [data folder]
// Writes <data>/Textures/Level/* (what the level shows from its start, preloaded from the
// menu), <data>/Textures/LevelEffects/*.png (the hint's and the ending's pieces, loaded when
// first shown) and <data>/ParticleSystem/ObjectMoveTail.psi.
#include "tools/ImageFiles.h"
#include "tools/ParticleFiles.h"
#include "tools/ToolFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const float kPi = 3.14159265f;

// Channels are nominally 0..1, but nothing here holds them there: shading may push them above 1 or
// below 0, and only SCanvas::Pixels clamps.
struct SColour
{
    float r, g, b;
};

// Takes 0xRRGGBB; higher bits are masked away. 0x4E5638 becomes 78/255, 86/255, 56/255, about
// (0.31, 0.34, 0.22).
SColour Rgb(uint32_t c)
{
    return {float((c >> 16) & 0xFF) / 255, float((c >> 8) & 0xFF) / 255, float(c & 0xFF) / 255};
}

// Gives a at t = 0 and b at t = 1. t is not clamped, so a caller whose t can leave 0..1 has to
// clamp it or gets a colour beyond the two ends.
SColour Mix(SColour a, SColour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Factors above 1 brighten; the result is not clamped.
SColour Scale(SColour a, float f)
{
    return {a.r * f, a.g * f, a.b * f};
}

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// Value noise on an integer lattice, smoothly interpolated; about -1..1.
float Hash(int x, int y, int seed)
{
    // Unsigned arithmetic wraps by definition, so negative coordinates are fine and the same point
    // and seed give the same value on each run. The pictures therefore come out alike every time,
    // which a random generator with changing state would not give.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h ^ (h >> 16)) / 4294967295.0f * 2 - 1;
}

// Blends the hashes of the four lattice corners around the point, so neighbouring cells share
// their edge values and no seam shows.
float Noise(float x, float y, int seed)
{
    // floor, not a plain cast: a cast rounds towards zero, which would put -0.3 into cell 0 and
    // make fx negative.
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    // The weight 3f² - 2f³ has zero slope at 0 and 1, which hides the lattice lines. For fx = 0.25
    // it gives 0.156 instead of 0.25.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed), c = Hash(ix, iy + 1, seed),
                d = Hash(ix + 1, iy + 1, seed);
    // Bilinear blend multiplied out: with sx = sy = 1 the terms cancel down to d, with both 0 only
    // a is left.
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

// Sums octaves of Noise, each about twice as fine and half as strong. Four octaves have amplitudes
// 0.5, 0.25, 0.125 and 0.0625, so the sum stays within about ±0.94; three stay within ±0.875. The
// shading factors built on it rely on that range.
float Fbm(float x, float y, int seed, int octaves = 4)
{
    float sum = 0, amplitude = 0.5f;
    for (int i = 0; i < octaves; ++i) {
        // Each octave has its own seed, and the step of 2.03 instead of 2 keeps the lattices from
        // lining up away from the origin, where repeated patterns would show.
        sum += amplitude * Noise(x, y, seed + i * 17);
        x *= 2.03f;
        y *= 2.03f;
        amplitude *= 0.5f;
    }
    return sum;
}

// A picture with straight (not premultiplied) alpha, painted over part by part.
struct SCanvas
{
    // Declared before the planes on purpose: members are initialised in declaration order, and the
    // planes take their size from w and h.
    int w, h;
    // One float per pixel and channel, row by row, index y * w + x. They start at zero, so a new
    // canvas is fully transparent.
    std::vector<float> r, g, b, a;
    SCanvas(int width, int height)
        : w(width), h(height), r(size_t(w) * h), g(size_t(w) * h), b(size_t(w) * h), a(size_t(w) * h)
    {
    }

    // Lays the colour over what is there. Points off the canvas are ignored, so callers need not
    // clip.
    void Blend(int x, int y, SColour c, float alpha)
    {
        if (x < 0 || y < 0 || x >= w || y >= h || alpha <= 0)
            return;
        const size_t i = size_t(y) * w + x;
        // Coverage of both layers together: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. Over an
        // opaque pixel it stays 1.
        const float out = alpha + a[i] * (1 - alpha);
        if (out <= 0)
            return;
        // Each colour counts by the share of it that shows, and the division by out turns the sum
        // back into straight alpha. On an empty pixel the new colour is stored unchanged. a[i] has
        // to be written last because these three lines still need the old alpha.
        r[i] = (c.r * alpha + r[i] * a[i] * (1 - alpha)) / out;
        g[i] = (c.g * alpha + g[i] * a[i] * (1 - alpha)) / out;
        b[i] = (c.b * alpha + b[i] * a[i] * (1 - alpha)) / out;
        a[i] = out;
    }

    SColour At(int x, int y) const
    {
        const size_t i = size_t(y) * w + x;
        return {r[i], g[i], b[i]};
    }

    // Packs the canvas as 0xAARRGGBB words, row by row, for the image writers.
    std::vector<uint32_t> Pixels() const
    {
        std::vector<uint32_t> p(size_t(w) * h);
        for (size_t i = 0; i < p.size(); ++i) {
            // Clamping comes before the conversion, since a negative or too large float would not
            // fit the byte and would spill into the neighbouring channel. Adding 0.5 rounds: 0.5
            // gives 128, 1.0 gives 255.
            auto byte = [](float v) { return uint32_t(Clamp01(v) * 255 + 0.5f); };
            p[i] = byte(a[i]) << 24 | byte(r[i]) << 16 | byte(g[i]) << 8 | byte(b[i]);
        }
        return p;
    }
};

// Inside test in the canvas' own pixel coordinates.
using Region = std::function<bool(float x, float y)>;
// The colour of a painted point.
using Paint = std::function<SColour(float x, float y)>;

// Paints the region with 3x3 samples a pixel for soft edges, within the box.
void Fill(SCanvas& c, const Region& inside, const Paint& paint, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1,
          float opacity = 1.0f)
{
    // The box is in pixels with x1 and y1 exclusive; a negative end means the canvas' own edge.
    // The box only limits which pixels are tested, so a region that leaves a side open can rely on
    // it to be cut off there.
    if (x1 < 0)
        x1 = c.w;
    if (y1 < 0)
        y1 = c.h;
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(c.w, x1);
    y1 = std::min(c.h, y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            // The samples lie at 1/6, 1/2 and 5/6 of the pixel in both directions; the hits out of
            // nine become its coverage. Four hits at opacity 1 blend with alpha 4/9.
            for (int sy = 0; sy < 3; ++sy)
                for (int sx = 0; sx < 3; ++sx)
                    hits += inside(x + (sx + 0.5f) / 3, y + (sy + 0.5f) / 3);
            // The paint is asked once, at the pixel's centre, even when only a corner sample was
            // inside. Paint functions must therefore give a sensible colour slightly outside their
            // region.
            if (hits)
                c.Blend(x, y, paint(x + 0.5f, y + 0.5f), opacity * hits / 9.0f);
        }
}

Paint Flat(SColour c)
{
    return [c](float, float) { return c; };
}

// ---- The room ---------------------------------------------------------------------------

const float kVpX = 512, kVpY = 300;                                // where the floor's lines meet
// The vanishing point lies midway between left and right, 280 from each, so both side walls reach
// t = 512 / 280 = 1.83 at the picture's edges. The floor reaches t = 468 / 156 = 3 at the bottom,
// the ceiling 300 / 204 = 1.47 at the top.
const float kWallL = 232, kWallR = 792, kWallT = 96, kWallB = 456; // the back wall

const SColour kWallpaper = Rgb(0x4E5638), kWallpaperDark = Rgb(0x3A4029), kWood = Rgb(0x5E3F24),
              kWoodDark = Rgb(0x3B2614), kFloor = Rgb(0x6A4829), kRug = Rgb(0x6E2E26), kRugGold = Rgb(0xA07A3C),
              kSkyTop = Rgb(0x2E3A5E), kSkyLow = Rgb(0xE08C4A), kHills = Rgb(0x2A2C34), kCurtain = Rgb(0x5A2220),
              kLeafGreen = Rgb(0x3E5A2C), kBrass = Rgb(0xB08A40), kCream = Rgb(0xD8C8A0);

const float kShelfL = 262, kShelfR = 470, kShelfT = 140;
// The boards are 74 apart and 10 thick, leaving 64 of clear height; the tallest book PaintShelf
// makes is 56. Above the first board the room is tighter: 212 - 56 = 156, just under the
// bookcase's top band, which ends at 152.
const float kShelves[] = {212, 286, 360, 434}; // the tops of the boards books stand on
const float kWindowL = 560, kWindowR = 760, kWindowT = 136, kWindowB = 372;
const float kCabinetT = 392; // the cabinet below the window: kWindowL - 20 .. kWindowR + 20

SColour WallpaperAt(float x, float y, int seed)
{
    // Stripes with a small damask diamond between them, worn by noise.
    const float stripe = std::fmod(x + 1000, 40.0f);
    // fmod keeps the sign of its argument, so the added constants keep it positive for points
    // slightly left of or above zero. |fmod - half a period| then measures the distance to the
    // nearest diamond centre, in a grid of 40 by 60.
    const float dx = std::fabs(std::fmod(x + 1020, 40.0f) - 20), dy = std::fabs(std::fmod(y + 1030, 60.0f) - 30);
    SColour c = kWallpaper;
    if (stripe < 4)
        c = kWallpaperDark;
    // Sum of the two scaled distances below 1 is a diamond 20 wide and 36 high. It is mixed into c
    // as it stands, so the stripe's shade still shows through it.
    if (dx / 10 + dy / 18 < 1)
        c = Mix(c, Rgb(0x6A6A44), 0.5f);
    const float n = Fbm(x * 0.02f, y * 0.02f, seed);
    return Scale(c, 0.9f + 0.25f * n);
}

// Noise runs fifteen times slower along the grain than across it, which draws it out into fibres;
// the rings are a sine across the board, bent by the same noise. Callers choose the direction by
// the order of arguments: (x, y) for a horizontal board, (y, x) for an upright one.
SColour WoodAt(float along, float across, int seed, SColour base)
{
    const float grain = Fbm(along * 0.01f, across * 0.15f, seed, 3);
    // One ring takes 2π / 0.6, about 10.5 units; grain * 6 shifts the phase so that the rings
    // wander instead of running parallel.
    const float rings = 0.5f + 0.5f * std::sin(across * 0.6f + grain * 6);
    return Scale(base, 0.8f + 0.15f * rings + 0.2f * grain);
}

// The skirting board is painted after the wallpaper it covers. Its region tests only y and leaves
// the left and right limits to the box given to Fill, so that box must stay.
void PaintBackWall(SCanvas& c)
{
    Fill(
        c, [](float x, float y) { return x >= kWallL && x < kWallR && y >= kWallT && y < kWallB; },
        [](float x, float y) {
            // Darker towards the corners, lighter where the window's light falls.
            SColour w = WallpaperAt(x, y, 3);
            // Distance from a point near the window's middle, in units of 420 pixels. The factor
            // is 1.15 there and falls with the square: in the lower left corner d is about 1.13,
            // which leaves 0.51.
            const float d = std::hypot(x - 660, y - 250) / 420;
            return Scale(w, 1.15f - 0.5f * d * d);
        },
        int(kWallL), int(kWallT), int(kWallR), int(kWallB));
    // Skirting board.
    Fill(
        c, [](float, float y) { return y >= kWallB - 18 && y < kWallB; },
        [](float x, float y) { return WoodAt(x, y, 5, kWoodDark); }, int(kWallL), int(kWallB - 18), int(kWallR),
        int(kWallB));
}

void PaintSideWalls(SCanvas& c)
{
    // Left and right walls: wallpaper above a panelled dado, foreshortened towards the back.
    for (int side = 0; side < 2; ++side) {
        // Both walls share one formula; the sign of edge - kVpX mirrors it, so t is positive on
        // either side.
        const float edge = side == 0 ? kWallL : kWallR;
        Fill(
            c,
            [edge, side](float x, float y) {
                // The limits match the back wall's own, which includes kWallL and excludes kWallR,
                // so no column is left between the walls. Past this test t is at least 1, and the
                // divisions in the paint stay well away from zero.
                if (side == 0 ? x >= edge : x < edge)
                    return false;
                const float t = (x - kVpX) / (edge - kVpX); // >1 nearer the viewer
                // The wall's upper and lower edges spread out from the vanishing point. At x = 0,
                // where t = 1.83, they lie at -73 and 585.
                const float top = kVpY + (kWallT - kVpY) * t, bottom = kVpY + (kWallB - kVpY) * t;
                return y >= top && y < bottom;
            },
            [edge](float x, float y) {
                const float t = (x - kVpX) / (edge - kVpX);
                // Undoes the spreading: the point (0, 585) comes back as v = 456, the foot of the
                // wall. Patterns are drawn in u and v, so they shrink towards the back like the
                // wall itself.
                const float v = (y - kVpY) / t + kVpY; // height on the back wall's plane
                // 0 at the back corner, and 1/t makes equal steps of depth narrower on screen the
                // farther back they lie. The picture's edge is at (1 - 0.547) * 900, about 408.
                const float u = (1 - 1 / t) * 900;     // depth along the wall
                SColour w = v > 330 ? WoodAt(u, v, 11, Scale(kWood, 0.85f)) : WallpaperAt(u, v, 9);
                if (v > 330 && std::fmod(u + 1000, 110.0f) < 6)
                    w = Scale(w, 0.6f); // the panels' joints
                // Comes after the joints so that the rail runs across them unbroken. Its 5 units
                // either side of 330 also cover the seam between wood and wallpaper.
                if (std::fabs(v - 330) < 5)
                    w = Scale(kWood, 1.1f); // the dado rail
                // The side walls are darker than the back wall, and a little more so nearer the
                // viewer: 0.75 in the corner, 0.66 at the picture's edge.
                return Scale(w, 0.55f + 0.2f / t);
            });
    }
}

void PaintCeiling(SCanvas& c)
{
    Fill(
        c,
        [](float x, float y) {
            // Has to come first: below the vanishing point t turns negative, and at its height it
            // is zero. Here t runs from 1 at the wall to 1.47 at the top row, where the ceiling
            // spans about 100 to 924.
            if (y >= kWallT)
                return false;
            const float t = (y - kVpY) / (kWallT - kVpY);
            const float left = kVpX + (kWallL - kVpX) * t, right = kVpX + (kWallR - kVpX) * t;
            return x >= left && x < right;
        },
        [](float x, float y) {
            const float t = (y - kVpY) / (kWallT - kVpY);
            // A constant u is a line towards the vanishing point, so beams cut by u run into the
            // depth of the room and narrow towards the back wall.
            const float u = (x - kVpX) / t;
            SColour base = Mix(Rgb(0x4A3C2C), Rgb(0x2A2218), Clamp01((t - 1) * 0.8f));
            if (std::fmod(u + 1000, 90.0f) < 8)
                base = Scale(base, 0.7f); // beams
            return Scale(base, 0.9f + 0.2f * Fbm(x * 0.01f, y * 0.03f, 21));
        });
}

void PaintFloor(SCanvas& c)
{
    Fill(
        c,
        [](float x, float y) {
            // Keeps t at 1 or more; at y = kVpY the paint would divide by zero.
            if (y < kWallB)
                return false;
            const float t = (y - kVpY) / (kWallB - kVpY);
            const float left = kVpX + (kWallL - kVpX) * t, right = kVpX + (kWallR - kVpX) * t;
            return x >= left && x < right;
        },
        [](float x, float y) {
            const float t = (y - kVpY) / (kWallB - kVpY); // 1 at the back, larger nearer
            const float u = (x - kVpX) / t + kVpX;        // where the plank meets the back wall
            // Counted from the back wall towards the viewer: 0 at y = 456, (1 - 1/3) * 1200 = 800
            // at the bottom row.
            const float depth = (1 - 1 / t) * 1200;       // distance into the room
            // Planks are 36 wide at the back wall. The number picks each plank's tint, its grain
            // seed (seven in turn) and the place of its end joints; the added 1000 keeps it
            // positive, so plank % 7 is never negative.
            const int plank = int(std::floor((u + 1000) / 36));
            // Boards are 300 long. Shifting each plank by 173 against its neighbour staggers the
            // end joints, which would otherwise form straight lines across the floor.
            const float joint = std::fmod(depth + plank * 173.0f, 300.0f);
            SColour wood = WoodAt(depth, u, 30 + plank % 7, Scale(kFloor, 0.9f + 0.12f * Hash(plank, 1, 4)));
            if (std::fmod(u + 1000, 36.0f) < 1.2f || joint < 3)
                wood = Scale(wood, 0.55f);
            // Light from the window falls on the floor in front of it.
            const float light = std::exp(-std::pow((x - 640 - (y - 456) * 0.5f) / 170, 2));
            // The lit band is centred on x = 640 at the back wall and drifts to 796 at the bottom
            // row. In its middle at the back the factor is 0.55 + 0.35 + 0.1 = 1. The part that
            // grows with t is capped at 2.5, so the nearest boards do not become brighter still.
            return Scale(wood, 0.55f + 0.35f * light + 0.1f * std::min(t, 2.5f));
        });
    // Side-wall floor joints are hidden under the walls' skirting.
    for (int side = 0; side < 2; ++side) {
        const float edge = side == 0 ? kWallL : kWallR;
        Fill(
            c,
            [edge](float x, float y) {
                if (y < kWallB)
                    return false;
                const float t = (y - kVpY) / (kWallB - kVpY);
                // The line where side wall and floor meet. The strip is 6 * t wide to either side,
                // 6 at the back and 18 at the bottom, and covers the edges of both surfaces, so
                // the floor has to be painted after the walls.
                const float ex = kVpX + (edge - kVpX) * t;
                return std::fabs(x - ex) < 6 * t;
            },
            Flat(Scale(kWoodDark, 0.8f)));
    }
}

void PaintRug(SCanvas& c)
{
    // A rug lying in the middle of the room: a rectangle on the floor plane.
    auto floorPoint = [](float x, float y, float& u, float& d) {
        // The same mapping as in PaintFloor, so the rug lies in the boards' perspective. Its
        // depths 180 and 680 land at about y = 484 and y = 660, below the cabinet's foot at 470.
        const float t = (y - kVpY) / (kWallB - kVpY);
        u = (x - kVpX) / t + kVpX;
        d = (1 - 1 / t) * 1200;
    };
    // The paints capture by reference; that holds because Fill has finished with them when it
    // returns.
    Fill(
        c,
        [&](float x, float y) {
            // Tested before floorPoint is called, whose division fails at the height of the
            // vanishing point.
            if (y < kWallB)
                return false;
            float u, d;
            floorPoint(x, y, u, d);
            return u > 330 && u < 700 && d > 180 && d < 680;
        },
        [&](float x, float y) {
            float u, d;
            floorPoint(x, y, u, d);
            // Distances to the nearest side and the nearest end. The smaller one counts, so the
            // border's bands turn the corners; the factor 2.2 makes a band narrower in u than in
            // depth: 40 corresponds to 18 units at the sides.
            const float bu = std::min(u - 330, 700 - u), bd = std::min(d - 180, 680 - d);
            const float border = std::min(bu * 2.2f, bd);
            SColour col = kRug;
            // From the edge inwards: below 12 dark, 12 to 25 plain red, 25 to 40 gold, from 40 on
            // the patterned field.
            if (border < 40 && border > 25)
                col = kRugGold;
            else if (border >= 40) {
                // Lozenges in the field.
                const float pu = std::fabs(std::fmod(u - 330, 62.0f) - 31) / 31,
                            pd = std::fabs(std::fmod(d - 180, 90.0f) - 45) / 45;
                // pu + pd is 0 in the middle of a 62 by 90 cell and grows in diamond shape: below
                // 0.2 is the blue core, 0.45 to 0.7 the golden outline.
                if (pu + pd < 0.7f && pu + pd > 0.45f)
                    col = Mix(kRug, kRugGold, 0.6f);
                if (pu + pd < 0.2f)
                    col = Rgb(0x2E3448);
            } else if (border < 12)
                col = Scale(kRug, 0.7f);
            const float t = (y - kVpY) / (kWallB - kVpY);
            return Scale(col, (0.7f + 0.25f * Fbm(u * 0.05f, d * 0.05f, 41)) * (0.6f + 0.12f * t));
        });
}

void PaintWindow(SCanvas& c)
{
    // Frame, then the evening sky, the hills and the mullions.
    Fill(
        c,
        [](float x, float y) {
            return x >= kWindowL - 12 && x < kWindowR + 12 && y >= kWindowT - 12 && y < kWindowB + 6;
        },
        [](float x, float y) { return WoodAt(y, x, 51, kWood); }, int(kWindowL - 12), int(kWindowT - 12),
        int(kWindowR + 12), int(kWindowB + 6));
    Fill(
        c, [](float x, float y) { return x >= kWindowL && x < kWindowR && y >= kWindowT && y < kWindowB; },
        [](float x, float y) {
            const float t = (y - kWindowT) / (kWindowB - kWindowT);
            // Squaring t holds the dark sky down longer: halfway down only a quarter of the
            // sunset's colour is mixed in.
            SColour sky = Mix(kSkyTop, kSkyLow, t * t);
            const float hill = kWindowB - 50 - 30 * std::sin(x * 0.02f) - 14 * Fbm(x * 0.02f, 0, 61);
            const float hill2 = kWindowB - 20 - 16 * std::sin(x * 0.035f + 1);
            if (y > hill)
                sky = Mix(kHills, kSkyLow, 0.15f);
            // Tested after the far hills so that the nearer, darker ridge covers them. y grows
            // downwards, so larger values subtracted from kWindowB mean higher hills.
            if (y > hill2)
                sky = Scale(kHills, 0.7f);
            return sky;
        },
        int(kWindowL), int(kWindowT), int(kWindowR), int(kWindowB));
    Fill(
        c,
        [](float x, float y) {
            // The crossbar sits above the middle, at 136 + 236 * 0.42 = 235. Both bars are 8 wide
            // and must follow the sky, which would paint over them.
            const float mx = (kWindowL + kWindowR) / 2, my = kWindowT + (kWindowB - kWindowT) * 0.42f;
            return x >= kWindowL && x < kWindowR && y >= kWindowT && y < kWindowB &&
                   (std::fabs(x - mx) < 4 || std::fabs(y - my) < 4);
        },
        [](float x, float y) { return WoodAt(y, x, 52, kWoodDark); }, int(kWindowL), int(kWindowT), int(kWindowR),
        int(kWindowB));
    // The sill.
    Fill(
        c,
        [](float x, float y) { return x >= kWindowL - 22 && x < kWindowR + 22 && y >= kWindowB && y < kWindowB + 10; },
        [](float x, float y) { return WoodAt(x, y, 53, Scale(kWood, 1.2f)); });
    // A low cabinet under it, standing on the floor.
    Fill(
        c,
        [](float x, float y) { return x >= kWindowL - 20 && x < kWindowR + 20 && y >= kCabinetT && y < kWallB + 14; },
        [](float x, float y) {
            SColour w = WoodAt(x, y, 54, Scale(kWood, 0.9f));
            // The cabinet is 240 wide, so the period of 80 makes three doors, each with a dark
            // line at its left edge.
            const float door = std::fmod(x - (kWindowL - 20), 80.0f);
            // Within the top 8 rows the lighter factor wins over the door line, so the cabinet's
            // top stays unbroken.
            if (door < 3 || y < kCabinetT + 8)
                w = Scale(w, y < kCabinetT + 8 ? 1.25f : 0.6f);
            return w;
        });
}

void PaintShelf(SCanvas& c)
{
    // The bookcase's back and sides.
    Fill(
        c, [](float x, float y) { return x >= kShelfL && x < kShelfR && y >= kShelfT && y < kWallB + 10; },
        [](float x, float y) {
            // The frame is 12 thick at the left, the right and the top; the rest is the darker
            // back board.
            const bool side = x < kShelfL + 12 || x >= kShelfR - 12 || y < kShelfT + 12;
            return side ? WoodAt(y, x, 71, kWood) : Scale(WoodAt(x, y, 72, kWoodDark), 0.75f);
        });
    // Books on the boards, each a spine of its own colour and height; some lean.
    const SColour spines[] = {Rgb(0x6A2A22), Rgb(0x3C4A2E), Rgb(0x2E3A50), Rgb(0x7A5A2A),
                              Rgb(0x4A2C3A), Rgb(0x8A7448), Rgb(0x3A2A1E)};
    for (int s = 0; s < 4; ++s) {
        const float base = kShelves[s];
        Fill(
            c, [base](float x, float y) { return x >= kShelfL && x < kShelfR && y >= base && y < base + 10; },
            [](float x, float y) { return WoodAt(x, y, 73, Scale(kWood, 1.15f)); });
        // Begins 2 inside the frame. The loop stops 30 before the right edge, so the last book
        // starts before 440 and, being at most 17 wide, ends before the frame's inner side at 458.
        float x = kShelfL + 14;
        // i numbers the books for their hash and colour; starting each board at another number
        // keeps the four rows from looking alike.
        int i = s * 11;
        while (x < kShelfR - 30) {
            const float width = 9 + 8 * (0.5f + 0.5f * Hash(i, s, 80));
            // Between 38 and 56. The upper end must stay below the boards' clear height, or books
            // would run into the board above.
            const float height = 38 + 18 * (0.5f + 0.5f * Hash(i, s, 81));
            // Gaps leave room for what lies on the boards.
            if ((s == 1 && x > 380 && x < 420) || (s == 3 && x > 300 && x < 345) || (s == 0 && x > 430)) {
                // x has to move on here as well, or the loop would never leave the gap. Only a
                // book's left edge is tested, so one begun just before a gap still reaches into
                // it.
                x += width;
                ++i;
                continue;
            }
            // Since 5 and 7 have no common factor, neighbours never share a colour and seven books
            // in a row show all seven: on the top board 0, 5, 3, 1, 6, 4, 2.
            const SColour col = spines[(i * 5 + s) % 7];
            const float left = x, top = base - height;
            Fill(
                c,
                [left, width, top, base](float px, float py) {
                    return px >= left && px < left + width && py >= top && py < base;
                },
                [col, left, width](float px, float py) {
                    // Rounds the spine: 0.75 at its sides, 1.1 in the middle.
                    SColour k = Scale(col, 0.75f + 0.35f * std::sin((px - left) / width * kPi));
                    // Uses the picture's y, not the book's own, so the bands of neighbouring books
                    // line up.
                    if (std::fmod(py, 24.0f) < 2)
                        k = Mix(k, kBrass, 0.5f); // bands on the spine
                    return Scale(k, 0.9f + 0.15f * Fbm(px * 0.2f, py * 0.05f, 82));
                },
                int(left), int(top), int(left + width + 1), int(base));
            // The extra pixel leaves a dark slit between two books.
            x += width + 1;
            ++i;
        }
    }
}

void PaintPicture(SCanvas& c)
{
    // A small seascape in a gilt frame, between the bookcase and the window.
    Fill(
        c, [](float x, float y) { return x >= 482 && x < 548 && y >= 170 && y < 262; },
        [](float x, float y) {
            const bool inner = x >= 490 && x < 540 && y >= 178 && y < 254;
            if (!inner)
                return Scale(kBrass, 0.8f + 0.3f * Fbm(x * 0.3f, y * 0.3f, 91));
            // The sky turns from blue to orange within 40 rows and keeps the orange from y = 218
            // on, hence the clamp; from 226 down the green covers it.
            const SColour sea = Mix(Rgb(0x5A6A78), Rgb(0xC09060), Clamp01((y - 178) / 40));
            return y > 226 ? Scale(kLeafGreen, 0.8f + 0.3f * Fbm(x * 0.1f, y * 0.1f, 92)) : sea;
        });
}

// Works on the colour planes directly and leaves alpha alone. It has to run last: whatever is
// painted afterwards would miss the glow, the vignette and the grain and stand out from the room.
void PaintLight(SCanvas& c)
{
    // A warm glow from the window, a vignette, and a fine grain over everything.
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const size_t i = size_t(y) * c.w + x;
            const float glow = std::exp(-(std::pow((x - 660) / 300.0f, 2) + std::pow((y - 300) / 260.0f, 2)));
            const float vx = (x - 512) / 512.0f, vy = (y - 384) / 384.0f;
            // 1 in the middle of the picture, 0.55 at the middle of an edge, 0.1 in the extreme
            // corners.
            const float vignette = 1 - 0.45f * (vx * vx + vy * vy);
            const float grain = 1 + 0.04f * Hash(x, y, 99);
            const float f = vignette * grain;
            // The glow is added after the darkening, so the vignette does not dim it. More red
            // than blue makes it warm; sums above 1 are cut off in Pixels.
            c.r[i] = c.r[i] * f + 0.14f * glow;
            c.g[i] = c.g[i] * f + 0.08f * glow;
            c.b[i] = c.b[i] * f + 0.02f * glow;
        }
}

std::vector<uint32_t> Background()
{
    SCanvas c(1024, 768);
    // An opaque ground for the whole picture: JPEG has no alpha, and a spot the painters miss
    // shows this dark brown.
    Fill(
        c, [](float, float) { return true; }, Flat(Rgb(0x1E1812)));
    // The order is from the far to the near: surfaces first, with the back wall closing the inner
    // edges of the other three, then what stands on or hangs before them. A painter moved ahead of
    // the surface behind it would be covered.
    PaintCeiling(c);
    PaintSideWalls(c);
    PaintFloor(c);
    PaintBackWall(c);
    PaintRug(c);
    PaintShelf(c);
    PaintWindow(c);
    PaintPicture(c);
    PaintLight(c);
    return c.Pixels();
}

// What stands between the viewer and the room: the curtain on the left, a fern in its pot on
// the right, the armchair's back in the front and a lamp hanging from the ceiling.
std::vector<uint32_t> Foreground()
{
    // Stays transparent wherever nothing is painted, so the room shows through. PaintLight is not
    // applied here; each paint carries its own shading.
    SCanvas c(1024, 768);
    // Curtain: folds that swing a little, its edge waving.
    Fill(
        c,
        [](float x, float y) {
            // The hem swings between 94 and 146 and spreads below the tie-back: at y = 700 the
            // last term adds 70.
            const float edge = 120 + 26 * std::sin(y * 0.018f) + (y > 420 ? (y - 420) * 0.25f : 0);
            return x < edge && y < 700;
        },
        [](float x, float y) {
            const float fold = 0.5f + 0.5f * std::sin(x * 0.12f + std::sin(y * 0.01f) * 2);
            return Scale(kCurtain, 0.45f + 0.6f * fold + 0.1f * Fbm(x * 0.05f, y * 0.01f, 111));
        });
    // The curtain's tie-back.
    Fill(
        c, [](float x, float y) { return std::fabs(y - 430 - 0.2f * x) < 7 && x < 150; }, Flat(Scale(kBrass, 0.9f)));
    // Fern fronds from a pot in the right corner.
    const float potX = 930, potY = 640;
    Fill(
        c,
        [potX, potY](float x, float y) {
            // The pot reaches from y = 620 to 710 and narrows from 70 to 52 either side of its
            // middle.
            const float t = (y - (potY - 20)) / 90; // 0 at the rim
            return t >= 0 && t <= 1 && std::fabs(x - potX) < 70 - 18 * t;
        },
        [potX](float x, float y) {
            return Scale(Rgb(0x8A4A2A),
                         0.6f + 0.5f * std::cos((x - potX) / 80 * kPi / 2) + 0.1f * Fbm(x * 0.1f, y * 0.1f, 121));
        });
    for (int f = 0; f < 9; ++f) {
        // Frond 4 points nearly straight up (-π/2, as y grows downwards); the others fan out in
        // steps of 0.32 to about 1.28 on each side, with a little jitter so that the fan is not
        // regular.
        const float angle = -kPi / 2 + (f - 4) * 0.32f + 0.08f * Hash(f, 0, 130);
        const float length = 230 + 60 * Hash(f, 1, 131);
        // The sign follows the side a frond leans to, so both halves droop outwards. The offset
        // grows with the square of the distance: 200 along, it is 0.0025 * 40000 = 100 pixels.
        const float bend = 0.0025f * (f < 4 ? -1.0f : 1.0f);
        // A frond: a curved midrib with leaflets along it.
        Fill(
            c,
            [=](float x, float y) {
                const float dx = x - potX, dy = y - (potY - 20);
                const float ca = std::cos(angle), sa = std::sin(angle);
                const float along = dx * ca + dy * sa, across0 = -dx * sa + dy * ca;
                // Needed for the shape's end: beyond it the width below still has its minimum of
                // 2, and the midrib would run on across the picture.
                if (along < 0 || along > length)
                    return false;
                const float across = across0 - bend * along * along;
                // The frond is pointed at both ends and widest halfway, where a leaflet can reach
                // 30 to either side.
                const float half =
                    30 * std::sin(along / length * kPi) * (0.75f + 0.25f * std::fabs(std::sin(along * 0.25f)));
                const float leaflet = std::fabs(std::sin(along * 0.22f));
                // The leaflets come and go every π / 0.22, about 14 pixels; the minimum of 2 keeps
                // the midrib whole between them.
                return std::fabs(across) < std::max(2.0f, half * leaflet);
            },
            [=](float x, float y) {
                return Scale(kLeafGreen, 0.55f + 0.6f * (0.5f + 0.5f * Fbm(x * 0.04f, y * 0.04f, 140 + f)));
            });
    }
    // The armchair's back rising into the front left of the room.
    Fill(
        c,
        [](float x, float y) {
            const float cx = 300, top = 560;
            const float dx = (x - cx) / 150;
            // The first test limits the back to x = 150..450. The cosine shapes the top edge: 540
            // in the middle, 590 halfway out, 580 at the sides.
            return std::fabs(dx) < 1 && y > top + 40 * dx * dx - 20 * std::cos(dx * kPi * 2) && y < 700;
        },
        [](float x, float y) {
            const float dx = (x - 300) / 150;
            SColour leather = Scale(Rgb(0x4A2A1C), 0.6f + 0.5f * (1 - dx * dx) + 0.1f * Fbm(x * 0.05f, y * 0.05f, 151));
            // Buttoned upholstery.
            const float bx = std::fmod(x + 1000, 40.0f) - 20, by = std::fmod(y + 1000, 34.0f) - 17;
            // Buttons of radius 3 on a grid of 40 by 34, left out near the curved top edge.
            if (bx * bx + by * by < 9 && y > 600)
                leather = Scale(leather, 0.5f);
            return leather;
        });
    // A lamp hanging from the ceiling: its cord and shade.
    Fill(
        c, [](float x, float y) { return std::fabs(x - 430) < 1.6f && y < 60; }, Flat(Rgb(0x1A1410)));
    Fill(
        c,
        [](float x, float y) {
            // The shade starts where the cord ends, at y = 60, and widens over 46 rows from 24 to
            // 64 either side of it.
            const float t = (y - 60) / 46;
            return t >= 0 && t <= 1 && std::fabs(x - 430) < 24 + 40 * t;
        },
        [](float x, float y) {
            const float t = (y - 60) / 46;
            return Scale(Mix(Rgb(0xC0A060), Rgb(0xE8C880), t), 0.7f + 0.3f * std::cos((x - 430) / 64 * kPi / 2));
        });
    return c.Pixels();
}

// ---- The objects -------------------------------------------------------------------------

// Shapes in a 96x96 picture, in units of -1..1 with y down.
using Shape = std::function<bool(float u, float v)>;

// One piece of an object in a single colour. Parts are painted in list order, so a later one
// covers an earlier one.
struct SPart
{
    Shape shape;
    SColour colour;
};

// rx and ry must not be zero. Rings are made by combining a larger ellipse with the negation of a
// smaller one.
bool Ellipse(float u, float v, float cx, float cy, float rx, float ry)
{
    const float x = (u - cx) / rx, y = (v - cy) / ry;
    return x * x + y * y < 1;
}

// Half open, so boxes that share an edge neither overlap nor leave a gap.
bool Box(float u, float v, float x0, float y0, float x1, float y1)
{
    return u >= x0 && u < x1 && v >= y0 && v < y1;
}

// Within r of the segment (x0, y0)-(x1, y1).
bool Stroke(float u, float v, float x0, float y0, float x1, float y1, float r)
{
    const float dx = x1 - x0, dy = y1 - y0;
    // The nearest place on the segment, 0 at its start and 1 at its end; clamping it rounds the
    // caps. For the segment (0, 0.1)-(0, -0.2) the point (0.02, -0.3) gives 1.33, clamped to 1,
    // and its distance to the end is 0.10. The two ends must differ, or this divides zero by zero.
    const float t = Clamp01(((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy));
    return std::hypot(u - x0 - t * dx, v - y0 - t * dy) < r;
}

// Paints the parts in order, shaded from the upper left, with some grain and a dark rim
// that sets each part off against the next.
std::vector<uint32_t> Thing(const std::vector<SPart>& parts, int seed)
{
    const int size = 96;
    SCanvas c(size, size);
    for (const SPart& part : parts) {
        // Pixels to shape units: 0 becomes -1, 48 becomes 0, 96 becomes 1, so one unit is 48
        // pixels.
        auto inside = [&](float x, float y) { return part.shape(x / size * 2 - 1, y / size * 2 - 1); };
        Fill(c, inside, [&](float x, float y) {
            const float u = x / size * 2 - 1, v = y / size * 2 - 1;
            // Near the part's edge: darker.
            int near = 0;
            for (int k = 0; k < 8; ++k) {
                const float a = k * kPi / 4;
                // Asks the shape itself at eight points 0.045 units, about 2 pixels, around this
                // one. Well inside, all eight hit and the rim factor is 1; with four hits it is
                // 0.8. Holes get a dark rim in the same way.
                near += part.shape(u + 0.045f * std::cos(a), v + 0.045f * std::sin(a));
            }
            const float rim = 0.6f + 0.4f * near / 8;
            // Lit as the room is: dimly, from the upper left.
            const float shade = 0.98f - 0.3f * (u + v + 2) / 4;
            const float grain = 0.92f + 0.16f * (0.5f + 0.5f * Fbm(u * 6, v * 6, seed));
            return Scale(part.colour, rim * shade * grain);
        });
    }
    return c.Pixels();
}

struct SThing
{
    // Also the picture's file name, without the extension, so it must be unique in the list.
    const char* name;
    std::vector<SPart> parts;
};

// The order matters beyond the files' sequence: main numbers the grain seeds by position, so an
// entry put in the middle changes the grain of those after it.
std::vector<SThing> Things()
{
    const SColour gold = Rgb(0xA88A44), silver = Rgb(0x8C8A80), bone = Rgb(0xC8B890), glass = Rgb(0x4A6048),
                  wax = Rgb(0xC8BC98), brown = Rgb(0x6A4A2C), dusk = Rgb(0x50587A), rose = Rgb(0x9A5A4A),
                  ink = Rgb(0x2E2A30);
    return {
        {"Coin",
         {{[](float u, float v) { return Ellipse(u, v, 0, 0, 0.8f, 0.8f); }, gold},
          {[](float u, float v) { return Ellipse(u, v, 0, 0, 0.62f, 0.62f); }, Scale(gold, 0.85f)},
          {[](float u, float v) { return Ellipse(u, v, -0.05f, -0.05f, 0.22f, 0.3f); }, Scale(gold, 1.15f)}}},
        {"Feather",
         {{[](float u, float v) {
               // Axes turned by 45 degrees: along runs from the lower left to the upper right, and
               // subtracting its square bends the feather into an arc.
               const float along = (u - v) * 0.7071f, across = (u + v) * 0.7071f - 0.15f * along * along;
               // The limit on along comes first, so the root never sees a negative number: at 0.9
               // it is just 0, which closes the tip. The line after it cuts thin gaps between the
               // barbs, with 20 added to keep fmod's argument positive.
               return std::fabs(along) < 0.9f && std::fabs(across) < 0.26f * std::sqrt(1 - along * along / 0.81f) &&
                      std::fmod(along * 9 + 20 + across * 3, 1.0f) > 0.08f;
           },
           bone},
          {[](float u, float v) {
               // The quill follows the same bend as the vane and starts at -0.95, a little before
               // it, so its end sticks out.
               const float along = (u - v) * 0.7071f, across = (u + v) * 0.7071f - 0.15f * along * along;
               return along > -0.95f && along < 0.9f && std::fabs(across) < 0.03f;
           },
           Scale(bone, 0.7f)}}},
        {"Cup",
         {{[](float u, float v) {
               // The handle is listed before the body, which then hides the part of the ring that
               // lies inside the cup.
               return Ellipse(u, v, 0.45f, 0.0f, 0.3f, 0.3f) && !Ellipse(u, v, 0.45f, 0.0f, 0.17f, 0.17f);
           },
           Rgb(0xB8B4A0)},
          {[](float u, float v) { return v > -0.35f && v < 0.45f && std::fabs(u + 0.1f) < 0.55f - 0.2f * (v + 0.35f); },
           Rgb(0xB8B4A0)},
          {[](float u, float v) { return Ellipse(u, v, -0.1f, -0.35f, 0.55f, 0.1f); }, Rgb(0x5A3A24)},
          {[](float u, float v) { return std::fabs(v - 0.05f) < 0.06f && std::fabs(u + 0.1f) < 0.48f; }, dusk},
          {[](float u, float v) { return Ellipse(u, v, -0.1f, 0.55f, 0.75f, 0.12f); }, Rgb(0xA8A490)}}},
        {"Candle",
         {{[](float u, float v) { return std::fabs(u) < 0.18f && v > -0.55f && v < 0.6f; }, wax},
          {[](float u, float v) { return Ellipse(u, v, 0, 0.65f, 0.5f, 0.14f); }, Scale(gold, 0.85f)},
          {[](float u, float v) { return Stroke(u, v, 0, -0.55f, 0.02f, -0.7f, 0.03f); }, ink}}},
        {"Button",
         {{[](float u, float v) { return Ellipse(u, v, 0, 0, 0.7f, 0.7f); }, rose},
          {[](float u, float v) {
               // The four holes are spared from the inner disc only, so the brighter outer disc
               // shows through them; they are not transparent.
               return Ellipse(u, v, 0, 0, 0.5f, 0.5f) && !Ellipse(u, v, -0.16f, -0.16f, 0.1f, 0.1f) &&
                      !Ellipse(u, v, 0.16f, -0.16f, 0.1f, 0.1f) && !Ellipse(u, v, -0.16f, 0.16f, 0.1f, 0.1f) &&
                      !Ellipse(u, v, 0.16f, 0.16f, 0.1f, 0.1f);
           },
           Scale(rose, 0.85f)}}},
        {"Scissors",
         {{[](float u, float v) {
               return (Ellipse(u, v, -0.55f, 0.45f, 0.26f, 0.26f) && !Ellipse(u, v, -0.55f, 0.45f, 0.15f, 0.15f)) ||
                      (Ellipse(u, v, -0.1f, 0.65f, 0.26f, 0.26f) && !Ellipse(u, v, -0.1f, 0.65f, 0.15f, 0.15f));
           },
           ink},
          {[](float u, float v) {
               return Stroke(u, v, -0.4f, 0.25f, 0.7f, -0.75f, 0.07f) ||
                      Stroke(u, v, -0.05f, 0.42f, 0.55f, -0.8f, 0.07f);
           },
           silver}}},
        {"Key",
         {{[](float u, float v) {
               // Squared distance from the head's centre: the ring lies between radius 0.19 and
               // 0.35, and the shaft starts at -0.2, inside the ring's band, so the two join.
               const float head = (u + 0.5f) * (u + 0.5f) + v * v;
               return (head < 0.12f && head > 0.035f) || Box(u, v, -0.2f, -0.07f, 0.85f, 0.07f) ||
                      Box(u, v, 0.55f, 0.0f, 0.66f, 0.3f) || Box(u, v, 0.72f, 0.0f, 0.82f, 0.22f);
           },
           Scale(gold, 0.9f)}}},
        {"Box",
         {{[](float u, float v) { return Box(u, v, -0.85f, -0.35f, 0.85f, 0.65f); }, brown},
          {[](float u, float v) { return Ellipse(u, v, 0, -0.35f, 0.85f, 0.35f) && v < -0.3f; }, Scale(brown, 1.1f)},
          {[](float u, float v) { return std::fabs(v + 0.3f) < 0.05f && std::fabs(u) < 0.85f; }, Scale(gold, 0.8f)},
          {[](float u, float v) { return Box(u, v, -0.14f, -0.3f, 0.14f, 0.05f); }, gold},
          {[](float u, float v) { return Ellipse(u, v, 0, -0.15f, 0.04f, 0.07f); }, ink}}},
        // The things that are not asked for.
        {"Book",
         {{[](float u, float v) { return Box(u, v, -0.7f, -0.5f, 0.7f, 0.5f); }, Rgb(0x5A2A24)},
          {[](float u, float v) { return Box(u, v, -0.62f, 0.38f, 0.7f, 0.5f); }, bone},
          {[](float u, float v) { return Box(u, v, -0.7f, -0.5f, -0.55f, 0.5f); }, Scale(Rgb(0x5A2A24), 0.7f)}}},
        {"Bottle",
         {{[](float u, float v) { return Ellipse(u, v, 0, 0.35f, 0.35f, 0.5f) || Box(u, v, -0.1f, -0.8f, 0.1f, 0.0f); },
           glass},
          {[](float u, float v) { return Box(u, v, -0.13f, -0.9f, 0.13f, -0.75f); }, brown},
          {[](float u, float v) { return Box(u, v, -0.22f, 0.25f, 0.22f, 0.5f); }, bone}}},
        {"Leaf",
         {{[](float u, float v) {
               // a runs along the leaf, from the upper left to the lower right, with half-lengths
               // of about 0.84 by 0.35. The vein ends at 1.1 * 0.7071 = 0.78 along it, short of
               // the tips.
               const float a = (u + v) * 0.7071f, b = (u - v) * 0.7071f;
               return a * a / 0.7f + b * b / 0.12f < 1;
           },
           Rgb(0x7A6A30)},
          {[](float u, float v) { return std::fabs(u - v) < 0.04f && u + v > -1.1f && u + v < 1.1f; }, Rgb(0x5A4A20)}}},
        {"Spoon",
         {{[](float u, float v) {
               return Ellipse(u, v, -0.45f, -0.45f, 0.3f, 0.22f) || Stroke(u, v, -0.3f, -0.3f, 0.75f, 0.75f, 0.06f);
           },
           silver}}},
        {"Pencil",
         {{[](float u, float v) { return Stroke(u, v, -0.6f, 0.6f, 0.55f, -0.55f, 0.09f); }, Rgb(0x8A6A2A)},
          {[](float u, float v) { return Stroke(u, v, 0.55f, -0.55f, 0.72f, -0.72f, 0.05f); }, ink},
          {[](float u, float v) { return Stroke(u, v, -0.72f, 0.72f, -0.6f, 0.6f, 0.09f); }, rose}}},
        {"Glasses",
         {{[](float u, float v) {
               return (Ellipse(u, v, -0.4f, 0, 0.3f, 0.24f) && !Ellipse(u, v, -0.4f, 0, 0.24f, 0.18f)) ||
                      (Ellipse(u, v, 0.4f, 0, 0.3f, 0.24f) && !Ellipse(u, v, 0.4f, 0, 0.24f, 0.18f)) ||
                      Stroke(u, v, -0.12f, -0.05f, 0.12f, -0.05f, 0.03f) ||
                      Stroke(u, v, -0.7f, -0.05f, -0.9f, -0.2f, 0.03f) ||
                      Stroke(u, v, 0.7f, -0.05f, 0.9f, -0.2f, 0.03f);
           },
           Scale(gold, 0.75f)}}},
        {"Bell",
         {{[](float u, float v) {
               // The half-width grows with the square of the height fraction, from 0.25 at the top
               // to 0.7 at the mouth, which gives the flare.
               return v > -0.6f && v < 0.45f && std::fabs(u) < 0.25f + 0.45f * std::pow((v + 0.6f) / 1.05f, 2.0f);
           },
           Scale(gold, 0.95f)},
          {[](float u, float v) { return Ellipse(u, v, 0, 0.55f, 0.1f, 0.1f); }, Scale(gold, 0.7f)},
          {[](float u, float v) {
               return Ellipse(u, v, 0, -0.68f, 0.1f, 0.1f) && !Ellipse(u, v, 0, -0.68f, 0.05f, 0.05f);
           },
           Scale(gold, 0.7f)}}},
        {"Acorn",
         {{[](float u, float v) { return Ellipse(u, v, 0, 0.15f, 0.4f, 0.55f) && v > -0.2f; }, Rgb(0x8A6030)},
          {[](float u, float v) { return Ellipse(u, v, 0, -0.2f, 0.48f, 0.28f); }, Rgb(0x5A4024)},
          {[](float u, float v) { return Stroke(u, v, 0, -0.45f, 0.08f, -0.7f, 0.05f); }, Rgb(0x5A4024)}}},
        {"Pear",
         {{[](float u, float v) {
               // Both ellipses belong to one part, so Thing draws its dark rim around their union
               // and not across the waist.
               return Ellipse(u, v, 0, 0.3f, 0.5f, 0.5f) || Ellipse(u, v, 0, -0.25f, 0.27f, 0.38f);
           },
           Rgb(0x8A8A3A)},
          {[](float u, float v) { return Stroke(u, v, 0, -0.6f, 0.1f, -0.85f, 0.04f); }, brown}}},
        {"Shell",
         {{[](float u, float v) {
               // The upper half of a disc around (0, 0.5). With v below 0.5 the angle lies between
               // 0 and π, so fmod's argument is positive and runs to 15.7: some fifteen ribs with
               // gaps of 15 percent.
               return v < 0.5f && u * u + (v - 0.5f) * (v - 0.5f) < 0.7f &&
                      std::fmod(std::atan2(0.5f - v, u) * 5, 1.0f) > 0.15f;
           },
           Rgb(0xC09A80)}}},
        {"Thimble",
         {{[](float u, float v) { return v > -0.45f && v < 0.5f && std::fabs(u) < 0.3f + 0.1f * (v + 0.45f); }, silver},
          {[](float u, float v) { return Ellipse(u, v, 0, -0.45f, 0.3f, 0.12f); }, Scale(silver, 1.1f)},
          {[](float u, float v) { return Box(u, v, -0.42f, 0.42f, 0.42f, 0.52f); }, Scale(silver, 0.8f)}}},
        {"Horseshoe",
         {{[](float u, float v) {
               const bool ring = Ellipse(u, v, 0, -0.1f, 0.6f, 0.6f) && !Ellipse(u, v, 0, -0.1f, 0.36f, 0.38f);
               // Opens the ring at the bottom, 0.6 wide.
               return ring && !(v > 0.15f && std::fabs(u) < 0.3f);
           },
           Rgb(0x5A5650)}}},
        {"Mushroom",
         {{[](float u, float v) { return Box(u, v, -0.14f, -0.1f, 0.14f, 0.6f); }, bone},
          {[](float u, float v) { return Ellipse(u, v, 0, -0.1f, 0.6f, 0.45f) && v < -0.05f; }, rose}}},
        {"Envelope",
         {{[](float u, float v) { return Box(u, v, -0.75f, -0.45f, 0.75f, 0.45f); }, Rgb(0xB8A884)},
          {[](float u, float v) {
               return Box(u, v, -0.75f, -0.45f, 0.75f, 0.45f) && std::fabs(std::fabs(u) * 0.6f - (v + 0.45f)) < 0.04f;
           },
           Rgb(0x7A6A50)},
          {[](float u, float v) { return Ellipse(u, v, 0, 0.0f, 0.12f, 0.12f); }, Rgb(0x7A2A22)}}},
        {"Spool",
         {{[](float u, float v) { return Box(u, v, -0.3f, -0.5f, 0.3f, 0.5f); }, dusk},
          {[](float u, float v) {
               return Box(u, v, -0.45f, -0.62f, 0.45f, -0.48f) || Box(u, v, -0.45f, 0.48f, 0.45f, 0.62f);
           },
           Scale(brown, 1.1f)}}},
        {"Watch",
         {{[](float u, float v) { return Ellipse(u, v, 0, 0.1f, 0.55f, 0.55f); }, Scale(gold, 0.9f)},
          {[](float u, float v) { return Ellipse(u, v, 0, 0.1f, 0.44f, 0.44f); }, bone},
          {[](float u, float v) {
               return Stroke(u, v, 0, 0.1f, 0.0f, -0.2f, 0.03f) || Stroke(u, v, 0, 0.1f, 0.22f, 0.18f, 0.03f);
           },
           ink},
          {[](float u, float v) {
               return Ellipse(u, v, 0, -0.52f, 0.1f, 0.1f) && !Ellipse(u, v, 0, -0.52f, 0.05f, 0.05f);
           },
           Scale(gold, 0.9f)}}},
    };
}

// ---- The screens' pieces -----------------------------------------------------------------

// A soft golden ring, bright at its middle radius: the hint draws it shrinking onto a find.
std::vector<uint32_t> HintRing(int size)
{
    SCanvas c(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot((x + 0.5f) / size * 2 - 1, (y + 0.5f) / size * 2 - 1);
            // A narrow peak and a wide faint one, both at radius 0.8. They add up to 1.25 there,
            // so the alpha has to be clamped.
            const float a =
                std::exp(-std::pow((d - 0.8f) / 0.08f, 2)) + 0.25f * std::exp(-std::pow((d - 0.8f) / 0.2f, 2));
            // White on the ring's middle line, fully golden from 0.1 away. The canvas is empty, so
            // Blend stores this colour and alpha as they are.
            c.Blend(x, y, Mix(Rgb(0xFFE8A0), Rgb(0xFFFFFF), Clamp01(1 - std::fabs(d - 0.8f) * 10)), Clamp01(a));
        }
    return c.Pixels();
}

// The ending's plaque: a dark wooden board with a gilt border, wide enough for the caption.
std::vector<uint32_t> Plaque(int w, int h)
{
    SCanvas c(w, h);
    const float rx = w / 2.0f, ry = h / 2.0f;
    auto rounded = [=](float x, float y, float inset) {
        // The corner radius shrinks with the inset, so the inner outlines keep rounded corners
        // within the outer one.
        const float r = 30 - inset * 0.5f;
        // How far the point lies beyond the rectangle of the corner centres, 0 along the straight
        // parts. For 512 pixels and inset 2, r is 29 and the rectangle reaches 225 from the
        // middle: x = 3 gives 28 and is inside, x = 1 gives 30 and is not.
        const float dx = std::max(std::fabs(x - rx) - (rx - inset - r), 0.0f),
                    dy = std::max(std::fabs(y - ry) - (ry - inset - r), 0.0f);
        return dx * dx + dy * dy < r * r;
    };
    // Brass first, then the board 10 pixels further in: what stays uncovered is the border. The
    // thin line, from inset 18 to 21, goes on top of the wood.
    Fill(
        c, [&](float x, float y) { return rounded(x, y, 2); },
        [](float x, float y) { return Scale(kBrass, 0.8f + 0.4f * Fbm(x * 0.05f, y * 0.05f, 201)); });
    Fill(
        c, [&](float x, float y) { return rounded(x, y, 12); },
        [=](float x, float y) { return Scale(WoodAt(x, y, 202, kWoodDark), 1.1f - 0.3f * std::fabs(y - ry) / ry); });
    Fill(
        c, [&](float x, float y) { return rounded(x, y, 18) && !rounded(x, y, 21); }, Flat(Scale(kBrass, 0.9f)));
    return c.Pixels();
}

// A four-pointed glint for the ending's shower.
std::vector<uint32_t> Glint(int size)
{
    SCanvas c(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = std::fabs((x + 0.5f) / size * 2 - 1), v = std::fabs((y + 0.5f) / size * 2 - 1);
            // The roots make the outline hollow between the points: along an axis it reaches the
            // picture's edge, along a diagonal it ends at 0.30.
            const float star = Clamp01(1 - (std::sqrt(u) + std::sqrt(v)) / 1.1f);
            // A round spot in the middle that fills the star's hollow and turns the colour almost
            // white; at the edge it has faded to nothing.
            const float core = std::exp(-(u * u + v * v) * 12);
            c.Blend(x, y, Mix(Rgb(0xFFD070), Rgb(0xFFFFF0), core), Clamp01(star * 2 + core));
        }
    return c.Pixels();
}

// Starts from the fountain's settings and overrides what makes it a tail: short lives, slow
// particles, and a spread of 6.28, a full circle, so they drift off on all sides. They shrink and
// fade to alpha 0 before they die.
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
    const std::string level = data + "/Textures/Level/", effects = data + "/Textures/LevelEffects/";
    // Parents before children, since mkdir makes one level only. The results are not looked at: an
    // existing folder is an error to mkdir but fine here, and a folder that could not be made
    // shows when its files fail to be written. The data folder itself must already exist.
    mkdir((data + "/Textures").c_str(), 0755);
    mkdir(level.c_str(), 0755);
    mkdir(effects.c_str(), 0755);
    mkdir((data + "/ParticleSystem").c_str(), 0755);
    // The painted room as JPEG: a PNG of its grain would be too big for the preloader.
    bool ok = ToolFiles::WriteFile(level + "Background.jpg", ImageFiles::Jpeg(1024, 768, Background(), 90));
    // The write stands left of && ok so that it still takes place after an earlier failure; the
    // other way round, the first failed file would stop the rest.
    ok = ToolFiles::WriteFile(level + "Foreground.png", ImageFiles::Png(1024, 768, Foreground())) && ok;
    // Each object gets its own grain.
    int seed = 300;
    for (const SThing& thing : Things())
        ok = ToolFiles::WriteFile(level + thing.name + ".png", ImageFiles::Png(96, 96, Thing(thing.parts, seed++))) &&
             ok;
    SCanvas strip(64, 64);
    // x is stretched by 16 because the strip is small: 64 * 16 * 0.01 gives about ten noise cells
    // along it, where 64 pixels alone would not fill one.
    Fill(
        strip, [](float, float) { return true; }, [](float x, float y) { return WoodAt(x * 16, y, 210, kWoodDark); });
    ok = ToolFiles::WriteFile(level + "PanelBottom.png", ImageFiles::Png(64, 64, strip.Pixels())) && ok;
    ok = ToolFiles::WriteFile(effects + "HintRing.png", ImageFiles::Png(128, 128, HintRing(128))) && ok;
    ok = ToolFiles::WriteFile(effects + "Plaque.png", ImageFiles::Png(512, 192, Plaque(512, 192))) && ok;
    ok = ToolFiles::WriteFile(effects + "Glint.png", ImageFiles::Png(32, 32, Glint(32))) && ok;
    ok = ToolFiles::WriteFile(data + "/ParticleSystem/ObjectMoveTail.psi", ParticleFiles::Psi(Tail())) && ok;
    // One failed file is enough for status 1; the files that could be written stay in place.
    if (!ok) {
        std::fprintf(stderr, "MakeDemoLevel: cannot write into %s\n", data.c_str());
        return 1;
    }
    return 0;
}
