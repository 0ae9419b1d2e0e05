// Makes the demo media of the renderer check: an alpha-blended, textured sprite image and a
// bitmap font in the kit's font format, rasterised from Debian's DejaVu Sans.
//   MakeDemoMedia [data folder] [TrueType file] [bold TrueType file]
// Writes <data>/Textures/DemoSprite.png, <data>/Fonts/DemoFont.fnt and DemoFont.png, the
// credits font <data>/Font/comics.fnt and comics.png, and the credits' two logos
// <data>/Textures/MakerLogoMini.png and GameLogoMini.png.
#include "tools/ImageFiles.h"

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
bool WriteFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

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
            float dx = (x + 0.5f - r0) / r0, dy = (y + 0.5f - r0) / r0;
            float d = std::sqrt(dx * dx + dy * dy);
            float edge = std::fmin(std::fmax((1.0f - d) * 12.0f, 0.0f), 1.0f);
            float weave = 0.5f + 0.5f * std::sin(x * 0.45f) * std::cos(y * 0.45f);
            float light = std::fmax(0.0f, 1.0f - std::hypot(dx + 0.4f, dy + 0.4f));
            float r = 0.15f + 0.55f * weave + 0.6f * light * light;
            float g = 0.35f + 0.35f * weave + 0.6f * light * light;
            float b = 0.75f + 0.2f * weave + 0.6f * light * light;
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
    if (!WriteFile(data + "/Textures/MakerLogoMini.png", ImageFiles::Png(200, 100, Logo(200, 100, 3.6f))) ||
        !WriteFile(data + "/Textures/GameLogoMini.png", ImageFiles::Png(240, 120, Logo(240, 120, 0.6f)))) {
        std::fprintf(stderr, "cannot write the logos\n");
        return 1;
    }
    std::printf("wrote the demo media into %s\n", data.c_str());
    return 0;
}
