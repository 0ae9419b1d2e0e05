// Graphics figures: CPU cost per submitted quad, batches of a sprite frame, glyphs per
// millisecond of printfb, and decoding speed of PNG and JPEG against libpng and libjpeg.
#include "Kit/Format_hgeFont.h"
#include "Kit/GL/Graphics.h"
#include "Kit/GL/ImageDecoder.h"
#include "Kit/HelperKit.h"
#include "Kit/hgeSprite.h"
#include "bench/BenchEngine.h"
#include "tests/Kit/RecordingHge.h"
#include "tools/ImageFiles.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

typedef SBenchGraphics Setup;

// Times scenes of state.range(0) quads against the null device, so what shows is the CPU side of
// submission. With alternate set, two consecutive quads never share a texture; otherwise all of
// them use tex[0].
void SubmitQuads(benchmark::State& state, bool alternate)
{
    Setup s;
    HTEXTURE tex[2] = {s.gfx.Texture_Create(256, 256), s.gfx.Texture_Create(256, 256)};
    hgeQuad q;
    for (int i = 0; i < 4; ++i)
        q.v[i] = hgeVertex{float(i & 1) * 32, float(i / 2) * 32, 0.5f, 0xFFFFFFFF, float(i & 1), float(i / 2), 0, 0};
    const int count = int(state.range(0));
    for (auto _ : state) {
        s.gfx.Gfx_BeginScene(0);
        for (int i = 0; i < count; ++i) {
            q.tex = tex[alternate ? (i & 1) : 0];
            // Only corner 0 moves, through 0 to 511 and round again (quad 513 gets x = 1), so
            // neighbouring quads differ in their vertices at almost no cost to the loop.
            q.v[0].x = float(i & 511);
            s.gfx.Gfx_RenderQuad(&q);
        }
        s.gfx.Gfx_EndScene();
    }
    state.SetItemsProcessed(state.iterations() * count);
    // kIsRate divides the quads by the elapsed seconds and kInvert turns that into seconds per
    // quad. 1000 quads in 20 us give 2e-8, which the console prints as 20n; raw output holds the
    // value in seconds, not nanoseconds.
    state.counters["ns_per_quad"] = benchmark::Counter(double(state.iterations()) * count,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_QuadsOneTexture(benchmark::State& state)
{
    SubmitQuads(state, false);
}
void BM_QuadsTwoTexturesAlternating(benchmark::State& state)
{
    SubmitQuads(state, true);
}
BENCHMARK(BM_QuadsOneTexture)->Arg(1000)->Arg(10000)->Arg(50000);
BENCHMARK(BM_QuadsTwoTexturesAlternating)->Arg(1000)->Arg(10000)->Arg(50000);

// Draws 2000 rotated sprites cut from a single texture, so no texture change comes between them
// and the draws and flushes counters show how the kit groups such a frame.
void BM_SpriteFrameFromOneAtlas(benchmark::State& state)
{
    Setup s;
    HTEXTURE atlas = s.gfx.Texture_Create(1024, 1024);
    std::vector<std::unique_ptr<hgeSprite>> sprites;
    // The sprites sit on a 4 x 4 grid with a 256 pixel pitch: i = 6 starts at (512, 256). The last
    // one ends at 768 + 64 = 832, inside the atlas.
    for (int i = 0; i < 16; ++i)
        sprites.emplace_back(new hgeSprite(atlas, float(i % 4) * 256, float(i / 4) * 256, 64, 64));
    Graphics::Stats stats;
    for (auto _ : state) {
        // Resetting before each scene makes the counters those of one frame, the last one run, and
        // not a sum that grows with the number of iterations.
        s.gfx.ResetStats();
        s.gfx.Gfx_BeginScene(0);
        for (int i = 0; i < 2000; ++i)
            sprites[size_t(i % 16)]->RenderEx(float(i % 1000), float(i % 700), float(i) * 0.01f, 1.0f);
        s.gfx.Gfx_EndScene();
        // Read after the scene has ended, so that draws made while closing it are counted too.
        stats = s.gfx.GetStats();
    }
    state.counters["draws"] = double(stats.draws);
    state.counters["flushes"] = double(stats.flushes);
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_SpriteFrameFromOneAtlas);

// Builds a font description in memory for the codes 32 to 126, each in a 16 x 16 cell picked by
// its two hex digits. 'A' (65) becomes "Char=41,16,64,9,14,0,1": column 1, row 4. The high digit
// is written in decimal, which is right only while c / 16 stays below 10.
std::string FontDescription()
{
    std::string d = "[HGEFONT]\n";
    for (int c = 32; c < 127; ++c)
        d += "Char=" + std::to_string(c / 16) + "0123456789ABCDEF"[c % 16] + "," + std::to_string((c % 16) * 16) + "," +
             std::to_string((c / 16) * 16) + ",9,14,0,1\n";
    return d;
}

// The same text, box and alignment go through either font class, so the two figures compare
// directly. Font needs the constructor from a description in memory and printfb.
template <class Font> void PrintInBox(benchmark::State& state)
{
    Setup s;
    std::string d = FontDescription();
    Font font(d.c_str(), DWORD(d.size()), "bench.fnt", s.gfx.Texture_Create(256, 256));
    std::string text;
    // Whole sentences are added until the length reaches 1500: 23 copies of 67 characters, 1541 in
    // all.
    while (text.size() < 1500)
        text += "The quick ^1brown^0 fox jumps over the lazy dog near the old mill. ";
    size_t glyphs = 0;
    // Everything but spaces counts, the characters of ^1 and ^0 included, for both fonts alike: 54
    // per sentence, 1242 in all.
    for (char c : text)
        glyphs += c != ' ';
    for (auto _ : state) {
        s.gfx.Gfx_BeginScene(0);
        font.printfb(10, 10, 600, 700, HGETEXT_CENTER | HGETEXT_MIDDLE, "%s", text.c_str());
        s.gfx.Gfx_EndScene();
    }
    // The counter is a rate per second, so dividing by 1000 makes it a rate per millisecond.
    state.counters["glyphs_per_ms"] =
        benchmark::Counter(double(state.iterations()) * double(glyphs) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK_TEMPLATE(PrintInBox, hgeFont)->Name("BM_PrintfbPlainFont");
BENCHMARK_TEMPLATE(PrintInBox, CFormat_hgeFont)->Name("BM_PrintfbMarkupFont");

// A 1024 x 1024 picture with gradients and texture, so the codecs have real work.
const std::vector<uint32_t>& Picture()
{
    // Built on the first call and kept, so the PNG and the JPEG are encoded from the same pixels.
    static std::vector<uint32_t> p = [] {
        std::vector<uint32_t> v(1024 * 1024);
        uint32_t seed = 12345;
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1024; ++x) {
                // A linear congruential generator that relies on unsigned wrap-around; the fixed
                // seed gives the same picture on every run.
                seed = seed * 1664525u + 1013904223u;
                // Noise of 0 to 31 is taken from the upper bits, since the low bits of such a
                // generator repeat after short periods.
                uint32_t noise = (seed >> 24) & 0x1F;
                // The masks keep each sum inside its own channel: at x = 1020 with noise 10, red
                // is 255 + 10 = 265, which wraps to 9 instead of spilling into alpha.
                v[size_t(y) * 1024 + x] = 0xFF000000u | uint32_t((x / 4 + noise) & 0xFF) << 16 |
                                          uint32_t((y / 4 + noise) & 0xFF) << 8 | uint32_t(((x ^ y) + noise) & 0xFF);
            }
        return v;
    }();
    return p;
}

const std::string& PngFile()
{
    static std::string s = ImageFiles::Png(1024, 1024, Picture());
    return s;
}
const std::string& JpegFile()
{
    static std::string s = ImageFiles::Jpeg(1024, 1024, Picture(), 90);
    return s;
}

// An iteration must decode exactly one 1024 x 1024 picture, 1.048576 million pixels; 100
// iterations in a second show as about 104.9.
void Mpixels(benchmark::State& state)
{
    state.counters["Mpixel_per_s"] =
        benchmark::Counter(double(state.iterations()) * 1024 * 1024 / 1e6, benchmark::Counter::kIsRate);
}

void BM_DecodePngKit(benchmark::State& state)
{
    PngFile(); // encoded once, outside the timing
    for (auto _ : state) {
        // A new image each pass keeps the cost of its pixel storage in the timing; the libpng loop
        // below reuses one buffer.
        DecodedImage image;
        ImageDecoder::DecodePng(PngFile().data(), PngFile().size(), &image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    Mpixels(state);
}
BENCHMARK(BM_DecodePngKit);

// Read position in an encoded file. It only points at the string, which must outlive the decoding.
struct PngReader
{
    const std::string* data;
    size_t at;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t n)
{
    // libpng hands back the pointer given to png_set_read_fn; moving the position on lets the next
    // request continue where this one ended.
    PngReader* r = static_cast<PngReader*>(png_get_io_ptr(png));
    std::memcpy(out, r->data->data() + r->at, n);
    r->at += n;
}

// libpng's classic interface, row by row into BGRA.
void BM_DecodePngLibpng(benchmark::State& state)
{
    PngFile(); // encoded once, outside the timing
    std::vector<uint32_t> pixels(1024 * 1024);
    for (auto _ : state) {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        PngReader reader{&PngFile(), 0};
        png_set_read_fn(png, &reader, ReadPngBytes);
        png_read_info(png, info);
        // Blue first and a 0xFF byte after each RGB triple give the byte order B, G, R, A, which a
        // little-endian uint32_t reads as 0xAARRGGBB.
        png_set_bgr(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        // Has to follow the transformations above: it applies them to info, and rows then come out
        // with four bytes per pixel, as the buffer expects.
        png_read_update_info(png, info);
        for (png_uint_32 y = 0; y < png_get_image_height(png, info); ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(pixels.data() + size_t(y) * 1024), nullptr);
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    Mpixels(state);
}
BENCHMARK(BM_DecodePngLibpng);

void BM_DecodeJpegKit(benchmark::State& state)
{
    JpegFile(); // encoded once, outside the timing
    for (auto _ : state) {
        DecodedImage image;
        ImageDecoder::DecodeJpeg(JpegFile().data(), JpegFile().size(), &image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    Mpixels(state);
}
BENCHMARK(BM_DecodeJpegKit);

void BM_DecodeJpegLibjpeg(benchmark::State& state)
{
    JpegFile(); // encoded once, outside the timing
    std::vector<uint32_t> pixels(1024 * 1024);
    for (auto _ : state) {
        jpeg_decompress_struct info;
        jpeg_error_mgr err;
        // The error manager must be in place before jpeg_create_decompress, which may already
        // report through it.
        info.err = jpeg_std_error(&err);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(JpegFile().data()), JpegFile().size());
        jpeg_read_header(&info, TRUE);
        // An extension of libjpeg-turbo. It is set between the two calls because jpeg_read_header
        // fills in a default output format and jpeg_start_decompress fixes the choice.
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            // output_scanline counts the rows already delivered, so it is also the index of the
            // next one; jpeg_read_scanlines advances it, which ends the loop.
            JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.data() + size_t(info.output_scanline) * 1024);
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
    Mpixels(state);
}
BENCHMARK(BM_DecodeJpegLibjpeg);
} // namespace
