// Makes the demo media of the renderer check: an alpha-blended, textured sprite image and a
// bitmap font in the kit's font format, rasterised from Debian's DejaVu Sans.
//   MakeDemoMedia [data folder] [TrueType file] [bold TrueType file]
// Writes <data>/Textures/DemoSprite.png, <data>/Fonts/DemoFont.fnt and DemoFont.png, the
// credits font <data>/Font/comics.fnt and comics.png, the credits' two logos
// <data>/Textures/MakerLogoMini.png and GameLogoMini.png, and the menu's title
// <data>/Textures/Title.png.
#include "Platform/FileRead.h"
#include "tools/ImageFiles.h"
#include "tools/ToolFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace {
using ToolFiles::WriteFile;

// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path)
{
    std::string bytes;
    Platform::ReadWholeFile(path, bytes);
    return bytes;
}

// Orb relies on the clamp: its blue can reach 0.75 + 0.2 + 0.6 = 1.55, which would otherwise run
// into green.
uint32_t Argb(float a, float r, float g, float b)
{
    auto c = [](float v) { return uint32_t(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// A glassy orb: a woven texture inside a soft-edged disc, lit from the upper left, with a
// translucent rim, so both texture filtering and alpha blending show.
std::vector<uint32_t> Orb(int size)
{
    std::vector<uint32_t> p(size_t(size) * size);
    float r0 = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Offsets are in units of the radius, so d is 0 at the centre and 1 on the disc's
            // outline.
            float dx = (x + 0.5f - r0) / r0, dy = (y + 0.5f - r0) / r0;
            float d = std::sqrt(dx * dx + dy * dy);
            // Fades over the outer twelfth of the radius, about 5 pixels at size 128; d = 0.95
            // gives 0.6.
            float edge = std::fmin(std::fmax((1.0f - d) * 12.0f, 0.0f), 1.0f);
            float weave = 0.5f + 0.5f * std::sin(x * 0.45f) * std::cos(y * 0.45f);
            // Brightest at (-0.4, -0.4) and 0 from a distance of 1; squaring it below tightens the
            // highlight.
            float light = std::fmax(0.0f, 1.0f - std::hypot(dx + 0.4f, dy + 0.4f));
            float r = 0.15f + 0.55f * weave + 0.6f * light * light;
            float g = 0.35f + 0.35f * weave + 0.6f * light * light;
            float b = 0.75f + 0.2f * weave + 0.6f * light * light;
            // The rim starts at 0.85, before the fade begins near 0.917, so a band of plain 0.55
            // alpha shows.
            float alpha = edge * (d > 0.85f ? 0.55f : 0.9f);
            p[size_t(y) * size + x] = Argb(alpha, r, g, b);
        }
    return p;
}

std::string Quoted(int c)
{
    return std::string("\"") + char(c) + "\"";
}
// Rasterises the printable ASCII range into a 256x256 atlas and writes the kit's font
// description beside it. extraAdvance widens every letter's advance (a font drawn with a
// negative tracking needs it).
bool WriteFont(const stbtt_fontinfo& info, float pixelHeight, int extraAdvance, const std::string& folder,
               const std::string& name)
{
    float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    int baseline = int(std::ceil(ascent * scale));
    int cellHeight = baseline + int(std::ceil(-descent * scale));
    const int atlasW = 256, atlasH = 256;
    std::vector<uint32_t> atlas(size_t(atlasW) * atlasH, 0x00FFFFFF);
    std::string fnt = "[HGEFONT]\n\nBitmap=" + name + ".png\n\n";
    int penX = 1, penY = 1;
    for (int c = 32; c < 127; ++c) {
        int advance, lsb;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &lsb);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBox(&info, c, scale, scale, &x0, &y0, &x1, &y1);
        int w = c == ' ' ? 1 : x1 - x0 + 2; // a column of air each side keeps filtering clean
        if (penX + w + 1 > atlasW) {
            penX = 1;
            penY += cellHeight + 1;
        }
        if (penY + cellHeight > atlasH) {
            std::fprintf(stderr, "atlas too small\n");
            return false;
        }
        if (c != ' ') {
            std::vector<unsigned char> glyph(size_t(x1 - x0) * size_t(y1 - y0));
            stbtt_MakeCodepointBitmap(&info, glyph.data(), x1 - x0, y1 - y0, x1 - x0, scale, scale, c);
            for (int gy = 0; gy < y1 - y0; ++gy)
                for (int gx = 0; gx < x1 - x0; ++gx) {
                    int ax = penX + 1 + gx, ay = penY + baseline + y0 + gy;
                    if (ay < 0 || ay >= atlasH)
                        continue;
                    unsigned char cover = glyph[size_t(gy) * (x1 - x0) + gx];
                    atlas[size_t(ay) * atlasW + ax] = uint32_t(cover) << 24 | 0xFFFFFF;
                }
        }
        int pre = c == ' ' ? 0 : x0 - 1;
        int post = int(std::lround(advance * scale)) - (pre + w) + extraAdvance;
        fnt += "Char=" + Quoted(c) + "," + std::to_string(penX) + "," + std::to_string(penY) + "," + std::to_string(w) +
               "," + std::to_string(cellHeight) + "," + std::to_string(pre) + "," + std::to_string(post) + "\n";
        penX += w + 1;
    }
    if (!WriteFile(folder + "/" + name + ".png", ImageFiles::Png(atlasW, atlasH, atlas)) ||
        !WriteFile(folder + "/" + name + ".fnt", fnt)) {
        std::fprintf(stderr, "cannot write the font files of %s\n", name.c_str());
        return false;
    }
    return true;
}

// A small logo: a disc of one hue with a light ring around it and a bar under it, on a
// transparent plate.
std::vector<uint32_t> Logo(int w, int h, float hue)
{
    std::vector<uint32_t> px(size_t(w) * h, 0);
    const float cx = w * 0.5f, cy = h * 0.42f, r = h * 0.34f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            float a = 0, rr = 0, gg = 0, bb = 0;
            if (d < r * 0.7f) {
                a = 1;
                rr = 0.5f + 0.5f * std::cos(hue);
                gg = 0.5f + 0.5f * std::cos(hue - 2.1f);
                bb = 0.5f + 0.5f * std::cos(hue + 2.1f);
            } else if (d < r) {
                a = std::min(1.0f, (r - d) * 0.8f);
                rr = gg = bb = 0.95f;
            } else if (y > h * 0.84f && y < h * 0.92f && std::fabs(x - cx) < w * 0.4f) {
                a = 0.9f;
                rr = gg = bb = 0.3f;
            }
            px[size_t(y) * w + x] = Argb(a, rr, gg, bb);
        }
    return px;
}

// The game's name in the given font, centred on a transparent plate: gilded letters, lighter
// at the top, inside a dark rim and a warm glow, so they read over the menu's scene.
std::vector<uint32_t> Title(const stbtt_fontinfo& info, const std::string& text, float pixelHeight, int w, int h)
{
    float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    int textW = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int advance, lsb;
        stbtt_GetCodepointHMetrics(&info, text[i], &advance, &lsb);
        textW += int(std::lround(advance * scale));
        if (i + 1 < text.size())
            textW += int(std::lround(stbtt_GetCodepointKernAdvance(&info, text[i], text[i + 1]) * scale));
    }
    const int textH = int(std::ceil((ascent - descent) * scale));
    const int baseline = (h - textH) / 2 + int(std::ceil(ascent * scale));
    std::vector<float> cover(size_t(w) * h, 0.0f);
    int penX = (w - textW) / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        int c = text[i];
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBox(&info, c, scale, scale, &x0, &y0, &x1, &y1);
        if (x1 > x0 && y1 > y0) {
            std::vector<unsigned char> glyph(size_t(x1 - x0) * size_t(y1 - y0));
            stbtt_MakeCodepointBitmap(&info, glyph.data(), x1 - x0, y1 - y0, x1 - x0, scale, scale, c);
            for (int gy = 0; gy < y1 - y0; ++gy)
                for (int gx = 0; gx < x1 - x0; ++gx) {
                    int x = penX + x0 + gx, y = baseline + y0 + gy;
                    if (x >= 0 && x < w && y >= 0 && y < h)
                        cover[size_t(y) * w + x] =
                            std::max(cover[size_t(y) * w + x], glyph[size_t(gy) * (x1 - x0) + gx] / 255.0f);
                }
        }
        int advance, lsb;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &lsb);
        penX += int(std::lround(advance * scale));
        if (i + 1 < text.size())
            penX += int(std::lround(stbtt_GetCodepointKernAdvance(&info, c, text[i + 1]) * scale));
    }
    // The rim and the glow: the letters' cover spread over a small and a wide disc.
    auto spread = [&](int radius) {
        std::vector<float> out(cover.size(), 0.0f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float best = 0.0f;
                for (int dy = -radius; dy <= radius; ++dy)
                    for (int dx = -radius; dx <= radius; ++dx) {
                        int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sx >= w || sy < 0 || sy >= h || dx * dx + dy * dy > radius * radius)
                            continue;
                        float fade = 1.0f - std::sqrt(float(dx * dx + dy * dy)) / float(radius + 1);
                        best = std::max(best, cover[size_t(sy) * w + sx] * fade);
                    }
                out[size_t(y) * w + x] = best;
            }
        return out;
    };
    const int rimRadius = std::max(2, int(pixelHeight / 22)), glowRadius = std::max(4, int(pixelHeight / 6));
    std::vector<float> rim = spread(rimRadius), glow = spread(glowRadius);
    const int top = baseline - int(std::ceil(ascent * scale));
    std::vector<uint32_t> px(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = size_t(y) * w + x;
            const float t = std::fmin(std::fmax(float(y - top) / float(textH), 0.0f), 1.0f);
            // Pale gold at the top of the letters to deep amber at their foot.
            const float gr = 1.0f - 0.25f * t, gg = 0.92f - 0.42f * t, gb = 0.62f - 0.45f * t;
            const float letter = cover[at];
            const float rimA = std::fmin(1.0f, rim[at] * 1.6f);
            const float glowA = 0.45f * glow[at];
            // Letter over rim over glow.
            float a = glowA, r = 0.95f, g = 0.6f, b = 0.2f;
            auto over = [&](float sa, float sr, float sg, float sb) {
                float na = sa + a * (1.0f - sa);
                if (na > 0.0f) {
                    r = (sr * sa + r * a * (1.0f - sa)) / na;
                    g = (sg * sa + g * a * (1.0f - sa)) / na;
                    b = (sb * sa + b * a * (1.0f - sa)) / na;
                }
                a = na;
            };
            over(rimA, 0.16f, 0.08f, 0.04f);
            over(letter, gr, gg, gb);
            px[at] = Argb(a, r, g, b);
        }
    return px;
}

} // namespace

int main(int argc, char** argv)
{
    std::string data = argc > 1 ? argv[1] : "data";
    std::string ttfPath = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string boldTtfPath = argc > 3 ? argv[3] : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    mkdir(data.c_str(), 0755);
    mkdir((data + "/Textures").c_str(), 0755);
    mkdir((data + "/Fonts").c_str(), 0755);
    mkdir((data + "/Font").c_str(), 0755);

    const int orbSize = 128;
    if (!WriteFile(data + "/Textures/DemoSprite.png", ImageFiles::Png(orbSize, orbSize, Orb(orbSize)))) {
        std::fprintf(stderr, "cannot write %s/Textures/DemoSprite.png\n", data.c_str());
        return 1;
    }

    std::string ttf = ReadFile(ttfPath);
    std::string boldTtf = ReadFile(boldTtfPath);
    stbtt_fontinfo info, bold;
    if (ttf.empty() || !stbtt_InitFont(&info, reinterpret_cast<const unsigned char*>(ttf.data()), 0) ||
        boldTtf.empty() || !stbtt_InitFont(&bold, reinterpret_cast<const unsigned char*>(boldTtf.data()), 0)) {
        std::fprintf(stderr, "cannot read the fonts %s and %s\n", ttfPath.c_str(), boldTtfPath.c_str());
        return 1;
    }
    // The credits draw their font with a tracking of -10.5: its letters carry the room.
    if (!WriteFont(info, 24.0f, 0, data + "/Fonts", "DemoFont") || !WriteFont(bold, 22.0f, 10, data + "/Font", "comics"))
        return 1;
    // The game's logo in the credits is its title, small: drawn centred 240 pixels below the
    // top of the credits, it ends above the first heading at 280.
    const std::string name = "Hidden Hours";
    if (!WriteFile(data + "/Textures/MakerLogoMini.png", ImageFiles::Png(200, 100, Logo(200, 100, 3.6f))) ||
        !WriteFile(data + "/Textures/GameLogoMini.png", ImageFiles::Png(240, 64, Title(bold, name, 34.0f, 240, 64))) ||
        !WriteFile(data + "/Textures/Title.png", ImageFiles::Png(560, 128, Title(bold, name, 80.0f, 560, 128)))) {
        std::fprintf(stderr, "cannot write the logos and the title\n");
        return 1;
    }
    std::printf("wrote the demo media into %s\n", data.c_str());
    return 0;
}
