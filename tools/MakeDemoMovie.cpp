// Makes the demo's intro movie: a sun rising over layered hills into a dawn sky, with a
// swelling chord as its soundtrack, four seconds at 25 frames per second.
//   MakeDemoMovie [data folder]
// Writes <data>/Movies/DemoIntro.ogv (Theora) and <data>/Movies/DemoIntro.ogg (Vorbis).
#include "tools/MovieFiles.h"
#include "tools/ToolFiles.h"

#include <cmath>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFps = 25;
constexpr int kFrames = 100;
constexpr int kRate = 22050;

float Mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

float Clamp01(float v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Studio-range BT.601, as the movie's player converts back.
MovieFiles::SYCbCr FromRgb(float r, float g, float b)
{
    r = Clamp01(r);
    g = Clamp01(g);
    b = Clamp01(b);
    auto byte = [](float v) { return uint8_t(std::lround(std::fmin(std::fmax(v, 0.0f), 255.0f))); };
    return {byte(16 + 65.481f * r + 128.553f * g + 24.966f * b), byte(128 - 37.797f * r - 74.203f * g + 112.0f * b),
            byte(128 + 112.0f * r - 93.786f * g - 18.214f * b)};
}

MovieFiles::SYCbCr Pixel(int frame, int x, int y)
{
    const float t = float(frame) / (kFrames - 1); // 0..1 over the movie
    const float u = float(x) / kWidth, v = float(y) / kHeight;
    // Sky: night blue at the top to a warm horizon that brightens with the sunrise.
    float r = Mix(0.05f, Mix(0.45f, 1.0f, t), v), g = Mix(0.06f, Mix(0.2f, 0.7f, t), v * v),
          b = Mix(Mix(0.2f, 0.5f, t), 0.35f, v);
    // The sun climbs from below the hills, with a soft glow.
    const float sunX = 0.62f, sunY = Mix(0.95f, 0.42f, std::sqrt(t));
    const float dx = (u - sunX) * kWidth / kHeight, dy = v - sunY;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float glow = std::exp(-d * 9.0f) * (0.4f + 0.6f * t);
    r += glow;
    g += glow * 0.8f;
    b += glow * 0.4f;
    if (d < 0.08f) {
        r = 1.0f;
        g = 0.93f;
        b = 0.7f;
    }
    // Three ranges of hills, the nearest darkest, drifting slowly apart.
    const float hills[3][4] = {
        {0.62f, 0.05f, 7.0f, 0.40f}, {0.72f, 0.06f, 11.0f, 0.22f}, {0.84f, 0.05f, 5.0f, 0.08f}};
    for (int h = 0; h < 3; ++h) {
        const float drift = t * 0.05f * (h + 1);
        const float top = hills[h][0] + hills[h][1] * std::sin((u + drift) * hills[h][2] + h * 1.7f);
        if (v > top) {
            const float shade = hills[h][3] * (0.5f + 0.5f * t);
            r = shade * 0.9f;
            g = shade * 0.7f + 0.02f * h;
            b = shade * 0.8f + 0.05f;
        }
    }
    // Fade in from black over the first half second.
    const float fade = Clamp01(float(frame) / (kFps / 2));
    return FromRgb(r * fade, g * fade, b * fade);
}

// A major chord that swells and settles, with a slow shimmer.
std::vector<float> Soundtrack()
{
    const int frames = kRate * kFrames / kFps;
    std::vector<float> out(size_t(frames), 0.0f);
    const float notes[] = {220.0f, 277.18f, 329.63f, 440.0f};
    for (int i = 0; i < frames; ++i) {
        const float s = float(i) / kRate, t = float(i) / frames;
        const float envelope = std::sin(3.14159265f * t) * (0.7f + 0.3f * std::sin(s * 3.0f));
        float sample = 0.0f;
        for (int n = 0; n < 4; ++n)
            sample += std::sin(2.0f * 3.14159265f * notes[n] * s) * (n == 3 ? t : 1.0f);
        out[size_t(i)] = 0.12f * envelope * sample;
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    std::string data = argc > 1 ? argv[1] : "data";
    mkdir(data.c_str(), 0755);
    mkdir((data + "/Movies").c_str(), 0755);
    MovieFiles::SMovieSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.fpsNumerator = kFps;
    spec.frames = kFrames;
    spec.quality = 32; // a small file; the picture is soft gradients
    spec.pixel = Pixel;
    std::string movie = MovieFiles::Encode(spec);
    bool ok = !movie.empty() && ToolFiles::WriteFile(data + "/Movies/DemoIntro.ogv", movie);
    ok = ToolFiles::WriteOggVorbis(data + "/Movies/DemoIntro.ogg", Soundtrack(), kRate, 0.2) && ok;
    return ok ? 0 : 1;
}
