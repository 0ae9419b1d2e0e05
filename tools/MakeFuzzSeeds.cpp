// Writes the seed inputs of the fuzz targets that read binary or generated files:
// fuzz/corpus/<Target>/... Run from the repository root: build/.../tools/MakeFuzzSeeds
// Text seeds (scripts, fonts, resource scripts) are kept in the corpus folders by hand.
#include "tools/ImageFiles.h"
#include "tools/ParticleFiles.h"
#include "tools/ToolFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace ImageFiles;
using ParticleFiles::PutFloat;
using ToolFiles::WriteFile;

namespace {

std::vector<uint32_t> Picture(int w, int h)
{
    std::vector<uint32_t> argb(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            argb[size_t(y) * w + x] = uint32_t((x * 255 / w) << 24 | (y * 255 / h) << 16 | 0x8040);
    return argb;
}

// An editor record: blend value in the high word of the first field, frame in the low.
std::string ParticleRecord(uint32_t blend, int emission, float lifetime, bool relative)
{
    std::string s;
    Put(s, blend << 16 | 3, 4);
    Put(s, uint32_t(emission), 4);
    for (float v : {lifetime, 0.5f, 1.5f, 1.57f, 0.6f})
        PutFloat(s, v);
    Put(s, relative ? 1 : 0, 4);
    for (float v : {50.f, 120.f, -20.f, 40.f, 0.f, 10.f, -5.f, 5.f, 1.f, 0.2f, 0.1f, 0.f, 3.f, 0.5f})
        PutFloat(s, v);
    for (float v : {1.f, 0.9f, 0.5f, 1.f, 0.2f, 0.3f, 1.f, 0.f}) // start and end colour, r g b a
        PutFloat(s, v);
    PutFloat(s, 0.1f);
    PutFloat(s, 0.2f);
    return s;
}

} // namespace

int main()
{
    const std::string images = "fuzz/corpus/ImageDecodeFuzz";
    const std::string particles = "fuzz/corpus/ParticleSystemFuzz";
    mkdir("fuzz/corpus", 0755);
    mkdir(images.c_str(), 0755);
    mkdir(particles.c_str(), 0755);

    const std::vector<uint32_t> pic = Picture(13, 7);
    bool ok = WriteFile(images + "/small.png", Png(13, 7, pic)) && WriteFile(images + "/small.jpg", Jpeg(13, 7, pic)) &&
              WriteFile(images + "/small24.bmp", Bmp(13, 7, pic, 24)) &&
              WriteFile(images + "/small32.bmp", Bmp(13, 7, pic, 32)) &&
              WriteFile(images + "/bottomup.tga", Tga(13, 7, pic, false)) &&
              WriteFile(images + "/topdown.tga", Tga(13, 7, pic, true));
    // Block-compressed and plain DDS, 8x8: one grey block pattern repeated.
    std::string dxt1 = DdsHeader(8, 8, "DXT1");
    for (int block = 0; block < 4; ++block)
        dxt1 += std::string("\xFF\xFF\x00\x00\xE4\xE4\xE4\xE4", 8);
    std::string dxt5 = DdsHeader(8, 8, "DXT5");
    for (int block = 0; block < 4; ++block)
        dxt5 += std::string("\xFF\x00\x49\x92\x24\x49\x92\x24\xFF\xFF\x00\x00\xE4\xE4\xE4\xE4", 16);
    std::string argb = DdsHeader(4, 4, nullptr, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u);
    for (int i = 0; i < 16; ++i)
        Put(argb, 0x80FF8040u + uint32_t(i), 4);
    ok = ok && WriteFile(images + "/dxt1.dds", dxt1) && WriteFile(images + "/dxt5.dds", dxt5) &&
         WriteFile(images + "/argb.dds", argb);

    ok = ok && WriteFile(particles + "/additive.psi", ParticleRecord(0x2, 80, -1.f, false)) &&
         WriteFile(particles + "/relative.psi", ParticleRecord(0x5, 300, 2.f, true));
    if (!ok) {
        std::fprintf(stderr, "MakeFuzzSeeds: run it from the repository root\n");
        return 1;
    }
    return 0;
}
