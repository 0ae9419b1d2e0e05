// Makes the demo media of the renderer check: an alpha-blended, textured sprite image and a
// bitmap font in the kit's font format, rasterised from Debian's DejaVu Sans.
//   MakeDemoMedia [data folder] [TrueType file]
// Writes <data>/Textures/DemoSprite.png, <data>/Fonts/DemoFont.fnt and DemoFont.png.
#include "tools/ImageFiles.h"
#include "tools/ToolFiles.h"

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
// Gives an empty string when the file cannot be opened, the same as for an empty file; main treats
// both as an unreadable font.
std::string ReadFile(const std::string& path)
{
    std::string out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        out.append(chunk, n);
    std::fclose(f);
    return out;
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

// Puts the character between the quotes as it is, without an escape, even for the quote itself.
std::string Quoted(int c)
{
    return std::string("\"") + char(c) + "\"";
}
} // namespace

int main(int argc, char** argv)
{
    std::string data = argc > 1 ? argv[1] : "data";
    std::string ttfPath = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    mkdir(data.c_str(), 0755);
    mkdir((data + "/Textures").c_str(), 0755);
    mkdir((data + "/Fonts").c_str(), 0755);

    const int orbSize = 128;
    // Written before the font is opened, so the sprite is there even when the font cannot be read.
    if (!ToolFiles::WriteFile(data + "/Textures/DemoSprite.png", ImageFiles::Png(orbSize, orbSize, Orb(orbSize)))) {
        std::fprintf(stderr, "cannot write %s/Textures/DemoSprite.png\n", data.c_str());
        return 1;
    }

    // stb_truetype keeps a pointer into these bytes, so ttf must stay alive and unchanged while
    // info is used.
    std::string ttf = ReadFile(ttfPath);
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, reinterpret_cast<const unsigned char*>(ttf.data()), 0)) {
        std::fprintf(stderr, "cannot read the font %s\n", ttfPath.c_str());
        return 1;
    }
    const float pixelHeight = 24.0f;
    float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Pixel rows above the baseline, rounded up. descent is negative in the font, hence the minus
    // below; two roundings up can make the cell a pixel taller than pixelHeight.
    int baseline = int(std::ceil(ascent * scale));
    int cellHeight = baseline + int(std::ceil(-descent * scale));
    const int atlasW = 256, atlasH = 256;
    // Transparent but white, so filtering at a glyph's edge does not mix in a dark fringe.
    std::vector<uint32_t> atlas(size_t(atlasW) * atlasH, 0x00FFFFFF);
    std::string fnt = "[HGEFONT]\n\nBitmap=DemoFont.png\n\n";
    int penX = 1, penY = 1;
    // The printable ASCII characters, 32 to 126.
    for (int c = 32; c < 127; ++c) {
        int advance, lsb;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &lsb);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBox(&info, c, scale, scale, &x0, &y0, &x1, &y1);
        int w = c == ' ' ? 1 : x1 - x0 + 2; // a column of air each side keeps filtering clean
        // Starts a new row when the cell and its gap do not fit. This also keeps ax inside the
        // atlas, so the copy below checks only ay.
        if (penX + w + 1 > atlasW) {
            penX = 1;
            penY += cellHeight + 1;
        }
        // Tested before drawing, so no cell hangs over the bottom edge.
        if (penY + cellHeight > atlasH) {
            std::fprintf(stderr, "atlas too small\n");
            return 1;
        }
        // A space has no pixels to draw but still gets a line in the font file for its advance.
        if (c != ' ') {
            std::vector<unsigned char> glyph(size_t(x1 - x0) * size_t(y1 - y0));
            stbtt_MakeCodepointBitmap(&info, glyph.data(), x1 - x0, y1 - y0, x1 - x0, scale, scale, c);
            for (int gy = 0; gy < y1 - y0; ++gy)
                for (int gx = 0; gx < x1 - x0; ++gx) {
                    // The 1 skips the left column of air. y0 counts down from the baseline and is
                    // negative for rows above it, so baseline + y0 is the glyph's top row in the
                    // cell.
                    int ax = penX + 1 + gx, ay = penY + baseline + y0 + gy;
                    if (ay < 0 || ay >= atlasH)
                        continue;
                    unsigned char cover = glyph[size_t(gy) * (x1 - x0) + gx];
                    // Coverage goes into alpha alone; the colour stays white.
                    atlas[size_t(ay) * atlasW + ax] = uint32_t(cover) << 24 | 0xFFFFFF;
                }
        }
        // pre takes back the air column, and post makes pre + w + post equal the rounded advance.
        // With x0 = 1, x1 = 11 and an advance of 13 pixels, w is 12, pre 0 and post 1.
        int pre = c == ' ' ? 0 : x0 - 1;
        int post = int(std::lround(advance * scale)) - (pre + w);
        fnt += "Char=" + Quoted(c) + "," + std::to_string(penX) + "," + std::to_string(penY) + "," + std::to_string(w) +
               "," + std::to_string(cellHeight) + "," + std::to_string(pre) + "," + std::to_string(post) + "\n";
        penX += w + 1;
    }
    // The .fnt is written only after its bitmap succeeds.
    if (!ToolFiles::WriteFile(data + "/Fonts/DemoFont.png", ImageFiles::Png(atlasW, atlasH, atlas)) ||
        !ToolFiles::WriteFile(data + "/Fonts/DemoFont.fnt", fnt)) {
        std::fprintf(stderr, "cannot write the font files\n");
        return 1;
    }
    std::printf("wrote %s/Textures/DemoSprite.png, %s/Fonts/DemoFont.fnt, %s/Fonts/DemoFont.png\n", data.c_str(),
                data.c_str(), data.c_str());
    return 0;
}
