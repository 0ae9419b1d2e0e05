// Makes the images of the demo's menu controls: three button states, a text field's
// frame, a slider's groove, fill and knob, a check box's two states and a list box's
// selection bar, all drawn here as soft-edged rounded shapes.
//   MakeDemoGUI [data folder]
// Writes <data>/Textures/GUI/*.png.
#include "tools/ImageFiles.h"
#include "tools/ToolFiles.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using ToolFiles::WriteFile;

// Channels run from 0 to 1 with alpha first, the order the brace lists below rely on.
struct SColor
{
    float a, r, g, b;
};

// Packs to 0xAARRGGBB. Clamping before the shift keeps a channel from spilling into its neighbour;
// 0.5 becomes 127.5 and rounds to 128.
uint32_t Argb(const SColor& c)
{
    auto q = [](float v) { return uint32_t(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
    return q(c.a) << 24 | q(c.r) << 16 | q(c.g) << 8 | q(c.b);
}

// t = 0 gives a and t = 1 gives b; alpha is blended like the colours, and t is not clamped here.
SColor Mix(const SColor& a, const SColor& b, float t)
{
    return {a.a + (b.a - a.a) * t, a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Signed distance of the pixel centre to a rounded rectangle filling the image (negative inside).
float RoundedDistance(int w, int h, float radius, int x, int y)
{
    // Folds the image into one quadrant and measures from the box that joins the corner circles'
    // centres. For 200x44 with radius 12, pixel (0, 22) has px = 11.5 and py = -9.5, so the result
    // is 11.5 - 12 = -0.5.
    const float px = std::fabs(x + 0.5f - w * 0.5f) - (w * 0.5f - radius);
    const float py = std::fabs(y + 0.5f - h * 0.5f) - (h * 0.5f - radius);
    const float ox = std::fmax(px, 0.0f), oy = std::fmax(py, 0.0f);
    // The root counts outside the inner box and the fmin term inside it, where ox and oy are both
    // 0.
    return std::sqrt(ox * ox + oy * oy) + std::fmin(std::fmax(px, py), 0.0f) - radius;
}

// A rounded panel: a vertical gradient from top to bottom inside a border of the given
// width, with an anti-aliased outer edge.
std::vector<uint32_t> Panel(int w, int h, float radius, SColor top, SColor bottom, SColor border, float borderWidth)
{
    std::vector<uint32_t> p(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = RoundedDistance(w, h, radius, x, y);
            // Row 0 gets top and row h - 1 gets bottom; a one-row image divides by 1 instead of 0.
            SColor c = Mix(top, bottom, float(y) / float(h > 1 ? h - 1 : 1));
            // Ramps over one pixel: with a width of 2 the border starts at d = -2.5 and is full
            // from d = -1.5 outwards.
            const float inBorder = std::fmin(std::fmax(d + borderWidth + 0.5f, 0.0f), 1.0f);
            c = Mix(c, border, inBorder);
            // Coverage is 1 up to d = -0.5, half at the edge itself and 0 from d = 0.5.
            c.a *= std::fmin(std::fmax(0.5f - d, 0.0f), 1.0f);
            p[size_t(y) * size_t(w) + size_t(x)] = Argb(c);
        }
    return p;
}

// A tick mark drawn over an image: two strokes of the given thickness.
void Tick(std::vector<uint32_t>& p, int w, int h, SColor color, float thickness)
{
    // Distance from a point to a line segment. Clamping t to 0..1 measures from the end points
    // beyond the ends, which rounds the strokes; the two ends must differ, or the division is by
    // zero.
    auto segment = [](float x, float y, float x1, float y1, float x2, float y2) {
        const float dx = x2 - x1, dy = y2 - y1;
        float t = ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy);
        t = std::fmin(std::fmax(t, 0.0f), 1.0f);
        const float ex = x - (x1 + t * dx), ey = y - (y1 + t * dy);
        return std::sqrt(ex * ex + ey * ey);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Works in fractions of the image, so the mark scales with it. Distances turn back
            // into pixels through w alone, which suits square images.
            const float fx = (x + 0.5f) / w, fy = (y + 0.5f) / h;
            const float d =
                std::fmin(segment(fx, fy, 0.22f, 0.52f, 0.42f, 0.74f), segment(fx, fy, 0.42f, 0.74f, 0.8f, 0.28f));
            // thickness is measured from the centre line: at 2.2 the stroke is solid to 1.7 pixels
            // and gone at 2.7.
            const float cover = std::fmin(std::fmax((thickness - d * w) + 0.5f, 0.0f), 1.0f);
            if (cover <= 0.0f)
                continue;
            uint32_t& q = p[size_t(y) * size_t(w) + size_t(x)];
            SColor under = {float(q >> 24) / 255, float((q >> 16) & 255) / 255, float((q >> 8) & 255) / 255,
                            float(q & 255) / 255};
            SColor mixed = Mix(under, color, cover);
            // Keeping the alpha underneath preserves the panel's soft outline.
            mixed.a = under.a;
            q = Argb(mixed);
        }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string data = argc > 1 ? argv[1] : "data";
    const std::string folder = data + "/Textures/GUI";
    // Parents come before children. The results are ignored because mkdir also fails on a folder
    // that is already there.
    mkdir(data.c_str(), 0755);
    mkdir((data + "/Textures").c_str(), 0755);
    mkdir(folder.c_str(), 0755);

    const SColor ink = {1, 0.10f, 0.12f, 0.20f};
    const SColor gold = {1, 0.92f, 0.74f, 0.36f};
    // The painters run only in the loop below. They capture ink and gold by reference, so they
    // must not outlive main. The w and h here must match the size painted in make, since Png reads
    // that many pixels from the result.
    struct SImage
    {
        const char* name;
        int w, h;
        std::function<std::vector<uint32_t>()> make;
    } const images[] = {
        {"ButtonUp", 200, 44,
         [&] {
             return Panel(200, 44, 12, {1, 0.30f, 0.36f, 0.58f}, {1, 0.16f, 0.19f, 0.34f}, ink, 2);
         }},
        {"ButtonOver", 200, 44,
         [&] {
             return Panel(200, 44, 12, {1, 0.42f, 0.50f, 0.78f}, {1, 0.22f, 0.27f, 0.48f}, gold, 2);
         }},
        {"ButtonDown", 200, 44,
         [&] {
             // The gradient runs from dark to light, the reverse of the other two button states.
             return Panel(200, 44, 12, {1, 0.12f, 0.15f, 0.28f}, {1, 0.24f, 0.29f, 0.48f}, gold, 3);
         }},
        {"FieldBack", 240, 36,
         [&] {
             return Panel(240, 36, 8, {0.9f, 0.05f, 0.06f, 0.10f}, {0.9f, 0.10f, 0.12f, 0.18f}, {1, 0.45f, 0.5f, 0.7f},
                          2);
         }},
        {"ListBack", 240, 210,
         [&] {
             return Panel(240, 210, 10, {0.75f, 0.05f, 0.06f, 0.12f}, {0.75f, 0.08f, 0.09f, 0.16f},
                          {1, 0.35f, 0.4f, 0.6f}, 2);
         }},
        {"ListSelect", 220, 26,
         [&] {
             return Panel(220, 26, 7, {0.85f, 0.80f, 0.60f, 0.25f}, {0.85f, 0.55f, 0.38f, 0.12f}, gold, 1);
         }},
        {"SliderBack", 240, 16,
         [&] {
             // A radius of half the height makes the ends full half circles.
             return Panel(240, 16, 8, {1, 0.05f, 0.06f, 0.10f}, {1, 0.16f, 0.18f, 0.26f}, {1, 0.4f, 0.45f, 0.6f}, 1.5f);
         }},
        {"SliderFill", 240, 16,
         [&] {
             return Panel(240, 16, 8, {1, 0.98f, 0.82f, 0.42f}, {1, 0.78f, 0.50f, 0.16f}, {1, 0.6f, 0.4f, 0.1f}, 1);
         }},
        {"SliderKnob", 18, 30,
         [&] {
             return Panel(18, 30, 7, {1, 0.95f, 0.95f, 1.0f}, {1, 0.62f, 0.66f, 0.80f}, ink, 2);
         }},
        {"CheckOff", 32, 32,
         [&] {
             return Panel(32, 32, 7, {1, 0.08f, 0.09f, 0.15f}, {1, 0.16f, 0.18f, 0.28f}, {1, 0.45f, 0.5f, 0.7f}, 2);
         }},
        {"CheckOn", 32, 32,
         [&] {
             std::vector<uint32_t> p = Panel(32, 32, 7, {1, 0.30f, 0.36f, 0.58f}, {1, 0.16f, 0.19f, 0.34f}, gold, 2);
             Tick(p, 32, 32, gold, 2.2f);
             return p;
         }},
    };
    // Stops at the first image that cannot be written; those already written stay.
    for (const SImage& image : images) {
        const std::string path = folder + "/" + image.name + ".png";
        if (!WriteFile(path, ImageFiles::Png(image.w, image.h, image.make()))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
