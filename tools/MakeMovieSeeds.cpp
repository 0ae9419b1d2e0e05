// Makes the seed inputs of the movie fuzz target: small Theora movies in every pixel format,
// with odd sizes and offsets, an extra stream, a stream without its setup header, repeated
// frames, a gap, a header-only file and a truncated one, each under the fuzzer's input size.
//   MakeMovieSeeds [folder]   (default fuzz/corpus/MovieFuzz)
#include "tools/MovieFiles.h"
#include "tools/ToolFiles.h"

#include <cstdio>
#include <string>

namespace {

MovieFiles::SYCbCr Checker(int frame, int x, int y)
{
    bool on = ((x / 4) + (y / 4) + frame) % 2 != 0;
    return {uint8_t(on ? 200 : 40), uint8_t(on ? 90 : 160), uint8_t(on ? 170 : 100)};
}

} // namespace

int main(int argc, char** argv)
{
    std::string folder = argc > 1 ? argv[1] : "fuzz/corpus/MovieFuzz";
    MovieFiles::SMovieSpec base;
    base.width = 16;
    base.height = 16;
    base.frames = 3;
    base.quality = 20;
    base.pixel = Checker;
    struct SSeed
    {
        const char* name;
        MovieFiles::SMovieSpec spec;
        size_t cut; // 0: whole
    };
    std::vector<SSeed> seeds;
    auto add = [&](const char* name, auto change, size_t cut = 0) {
        MovieFiles::SMovieSpec spec = base;
        change(spec);
        seeds.push_back({name, spec, cut});
    };
    add("yuv420.ogv", [](MovieFiles::SMovieSpec&) {});
    add("yuv422-odd-offset.ogv", [](MovieFiles::SMovieSpec& s) {
        s.pixelFormat = TH_PF_422;
        s.width = 13;
        s.height = 11;
        s.picX = 3;
        s.picY = 2;
    });
    add("yuv444-ntsc.ogv", [](MovieFiles::SMovieSpec& s) {
        s.pixelFormat = TH_PF_444;
        s.width = 9;
        s.height = 7;
        s.fpsNumerator = 30000;
        s.fpsDenominator = 1001;
    });
    add("extra-stream.ogv", [](MovieFiles::SMovieSpec& s) { s.extraStream = true; });
    add("no-setup-first.ogv", [](MovieFiles::SMovieSpec& s) { s.brokenStreamFirst = true; });
    add("repeats-and-gap.ogv", [](MovieFiles::SMovieSpec& s) {
        s.frames = 5;
        s.duplicates = {{1, 2}};
        s.droppedPages = {3};
    });
    add("headers-only.ogv", [](MovieFiles::SMovieSpec& s) { s.headersOnly = true; });
    add("truncated.ogv", [](MovieFiles::SMovieSpec&) {}, 3600);
    bool ok = true;
    for (const SSeed& seed : seeds) {
        std::string bytes = MovieFiles::Encode(seed.spec);
        if (seed.cut && seed.cut < bytes.size())
            bytes.resize(seed.cut);
        if (bytes.size() > 8192)
            std::fprintf(stderr, "%s: %zu bytes, above the fuzzer's input size\n", seed.name, bytes.size());
        ok = ToolFiles::WriteFile(folder + "/" + seed.name, bytes) && ok;
    }
    return ok ? 0 : 1;
}
