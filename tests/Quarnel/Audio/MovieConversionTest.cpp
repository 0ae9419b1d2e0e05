// The movie's pixel work on its own: colour conversion, the chroma key, soft edges, the
// packing of decoded planes for every pixel format and picture offset, and the fast path
// from planes to pixels against the one-pixel-at-a-time form.
#include "Quarnel/Audio/MovieEntity.h"

#include "tools/MovieFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

namespace {

using PelfroFramework::CMovieEntity;
using Options = CMovieEntity::SPictureOptions;

struct SColourCase
{
    const char* name;
    uint8_t y, cb, cr;
    DWORD argb;
};

TEST(MovieConversionTest, YCbCrConvertsWithIntegerCoefficientsAndClamps)
{
    const SColourCase cases[] = {
        {"white", 235, 128, 128, 0xFFFFFFFF},
        {"black", 16, 128, 128, 0xFF000000},
        {"red, clamped", 81, 90, 240, 0xFFFF0000},
        {"below black clamps to 0", 0, 128, 128, 0xFF000000},
        // C = 298 * 110, U = -28, V = 72: R = (32780 + 29448 + 128) >> 8 = 243, G = (32780 +
        // 2800 - 14976 + 128) >> 8 = 80, B = (32780 - 14448 + 128) >> 8 = 72.
        {"mixed", 126, 100, 200, 0xFFF35048},
    };
    for (const SColourCase& c : cases)
        EXPECT_EQ(CMovieEntity::YCbCrToARGB(CMovieEntity::PackYCbCr(c.y, c.cb, c.cr), Options()), c.argb) << c.name;
}

struct SKeyCase
{
    const char* name;
    int channel;
    DWORD rgb;
    DWORD keyed;
};

TEST(MovieConversionTest, ChromaKeyLowersAlphaByDominanceAndReplacesTheKeyChannel)
{
    // Colours chosen where the conversion reaches them exactly.
    const SKeyCase cases[] = {
        // d = 240 - 40 = 200, not above "full": 255 - (200 + 10).
        {"green, partly transparent", 1, 0x28F028, 0x2D282828},
        // d = 20 is below the threshold: opaque, but green still takes blue's value.
        {"green, weakly dominant", 1, 0x647864, 0xFF646464},
        // d = 255 is above "full": fully transparent, never opaque.
        {"pure green", 1, 0x00FF00, 0x00000000},
        {"red takes blue", 0, 0xF02828, 0x2D282828},
        {"blue takes red", 2, 0x3228F0, 0x32322832},
        {"green not dominant: unchanged", 1, 0x80F0F0, 0xFF80F0F0},
    };
    for (const SKeyCase& c : cases) {
        Options key;
        key.chromaKey = true;
        key.keyChannel = c.channel;
        EXPECT_EQ(CMovieEntity::ApplyChromaKey(0xFF000000 | c.rgb, key), c.keyed) << c.name;
    }
    // Through the conversion: a saturated green (about 0, 255, 0) goes fully transparent.
    Options key;
    key.chromaKey = true;
    EXPECT_EQ(CMovieEntity::YCbCrToARGB(CMovieEntity::PackYCbCr(145, 54, 34), key) >> 24, 0u);
    EXPECT_EQ(CMovieEntity::YCbCrToARGB(CMovieEntity::PackYCbCr(145, 54, 34), Options()) >> 24, 255u);
}

struct SEdgeCase
{
    int x, y;
    int alpha;
};

TEST(MovieConversionTest, SoftEdgesFadeTheBandsAndCornersAndReplaceTheKeyAlpha)
{
    const int w = 640, h = 480;
    Options soft;
    soft.softEdges = true;
    std::vector<uint32_t> white(size_t(w) * h, CMovieEntity::PackYCbCr(235, 128, 128));
    std::vector<DWORD> out(size_t(w) * h);
    CMovieEntity::ConvertPicture(white.data(), w, h, out.data(), w, soft);
    const SEdgeCase cases[] = {
        {10, 240, 127}, {0, 0, 0}, {19, 240, 255}, {630, 470, 63}, {320, 5, 63}, {320, 240, 255}, {639, 240, 12},
    };
    for (const SEdgeCase& c : cases) {
        EXPECT_EQ(int(out[size_t(c.y) * w + c.x] >> 24), c.alpha) << c.x << "," << c.y;
        EXPECT_EQ(out[size_t(c.y) * w + c.x] & 0xFFFFFF, 0xFFFFFFu);
    }

    // With the key on, the interior keeps the key's alpha (below 241, so not raised) and the
    // band's alpha replaces it.
    soft.chromaKey = true;
    const uint32_t greenish = CMovieEntity::PackYCbCr(150, 80, 80);
    const DWORD keyAlpha = CMovieEntity::YCbCrToARGB(greenish, soft) >> 24;
    ASSERT_GT(keyAlpha, 0u);
    ASSERT_LT(keyAlpha, 240u);
    std::vector<uint32_t> green(size_t(w) * h, greenish);
    CMovieEntity::ConvertPicture(green.data(), w, h, out.data(), w, soft);
    EXPECT_EQ(out[240 * w + 320] >> 24, keyAlpha);
    EXPECT_EQ(out[240 * w + 10] >> 24, 127u);
}

TEST(MovieConversionTest, SoftEdgeSizesOfAnyValueStayInRangeAndWriteAtThePitch)
{
    const int w = 5, h = 3, pitch = 8;
    std::vector<uint32_t> white(size_t(w) * h, CMovieEntity::PackYCbCr(235, 128, 128));
    const int sizes[][2] = {{0, 0}, {-7, 3}, {INT_MAX, INT_MAX}, {INT_MIN, 1}, {1, INT_MAX}};
    for (const auto& size : sizes) {
        Options soft;
        soft.softEdges = true;
        soft.softSizeX = size[0];
        soft.softSizeY = size[1];
        std::vector<DWORD> out(size_t(pitch) * h, 0x12345678);
        CMovieEntity::ConvertPicture(white.data(), w, h, out.data(), pitch, soft);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(out[size_t(y) * pitch + x] & 0xFFFFFF, 0xFFFFFFu);
            for (int x = w; x < pitch; ++x)
                EXPECT_EQ(out[size_t(y) * pitch + x], 0x12345678u) << "wrote past the row";
        }
        if (size[0] == 0 && size[1] == 0)
            EXPECT_EQ(out[pitch + 2] >> 24, 255u);
    }
}

struct SFormatCase
{
    const char* name;
    th_pixel_fmt format;
    int xShift, yShift;
};

// Planes of a frame whose every sample tells its own place, and the packed picture read
// back at an odd offset.
TEST(MovieConversionTest, PackingAppliesThePictureOffsetAndEachFormatsSubsampling)
{
    const SFormatCase cases[] = {{"4:2:0", TH_PF_420, 1, 1}, {"4:2:2", TH_PF_422, 1, 0}, {"4:4:4", TH_PF_444, 0, 0}};
    for (const SFormatCase& c : cases) {
        th_info info;
        th_info_init(&info);
        info.frame_width = 32;
        info.frame_height = 32;
        info.pic_x = 3;
        info.pic_y = 5;
        info.pic_width = 21;
        info.pic_height = 17;
        info.pixel_fmt = c.format;
        std::vector<unsigned char> data[3];
        th_ycbcr_buffer planes;
        for (int p = 0; p < 3; ++p) {
            planes[p].width = p ? 32 >> c.xShift : 32;
            planes[p].height = p ? 32 >> c.yShift : 32;
            planes[p].stride = planes[p].width + 7; // rows wider than the plane
            data[p].resize(size_t(planes[p].stride) * planes[p].height);
            for (int y = 0; y < planes[p].height; ++y)
                for (int x = 0; x < planes[p].width; ++x)
                    data[p][size_t(y) * planes[p].stride + x] = uint8_t(p == 0 ? x + 8 * y : (p == 1 ? x : y));
            planes[p].data = data[p].data();
        }
        std::vector<uint32_t> packed(21 * 17);
        CMovieEntity::PackPicture(planes, info, packed.data());
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 21; ++x) {
                int fx = 3 + x, fy = 5 + y;
                uint32_t want =
                    CMovieEntity::PackYCbCr(uint8_t(fx + 8 * fy), uint8_t(fx >> c.xShift), uint8_t(fy >> c.yShift));
                ASSERT_EQ(packed[size_t(y) * 21 + x], want) << c.name << " at " << x << "," << y;
            }
        th_info_clear(&info);
    }
}

struct SFastPathCase
{
    const char* name;
    th_pixel_fmt format;
    int xShift, yShift;
    int picX, picY, width, height;
    Options options;
};

Options Keyed(int channel, bool soft, int softX, int softY)
{
    Options o;
    o.chromaKey = true;
    o.keyChannel = channel;
    o.softEdges = soft;
    o.softSizeX = softX;
    o.softSizeY = softY;
    return o;
}

Options Soft(int softX, int softY)
{
    Options o;
    o.softEdges = true;
    o.softSizeX = softX;
    o.softSizeY = softY;
    return o;
}

// Random samples over the whole byte range (clamping at both ends, every key branch) and
// runs of one colour (the keyed path's run cache), at widths that are and are not
// multiples of eight and at odd offsets, so the wide loop, its tail and the chroma spread
// are all compared with the reference pixel for pixel.
TEST(MovieConversionTest, PlanesConvertToTheSamePixelsAsThePackedForm)
{
    const SFastPathCase cases[] = {
        {"4:2:0 plain, width a multiple of eight", TH_PF_420, 1, 1, 0, 0, 64, 16, Options()},
        {"4:2:0 plain, odd offset and tail", TH_PF_420, 1, 1, 3, 5, 45, 19, Options()},
        {"4:2:2 plain, odd offset", TH_PF_422, 1, 0, 1, 2, 37, 11, Options()},
        {"4:4:4 plain, odd offset", TH_PF_444, 0, 0, 5, 1, 29, 13, Options()},
        {"narrower than eight", TH_PF_420, 1, 1, 1, 1, 5, 4, Options()},
        {"green key", TH_PF_420, 1, 1, 2, 2, 41, 17, Keyed(1, false, 0, 0)},
        {"red key with soft edges", TH_PF_422, 1, 0, 0, 0, 48, 20, Keyed(0, true, 6, 4)},
        {"blue key, soft edges wider than the picture", TH_PF_444, 0, 0, 3, 0, 23, 9, Keyed(2, true, 40, 30)},
        {"soft edges alone", TH_PF_420, 1, 1, 1, 3, 50, 21, Soft(7, 5)},
        {"soft edges of size zero and less", TH_PF_420, 1, 1, 0, 0, 33, 9, Soft(0, -3)},
    };
    std::mt19937 random(20270103);
    for (const SFastPathCase& c : cases) {
        th_info info;
        th_info_init(&info);
        info.frame_width = unsigned(c.picX + c.width + 3);
        info.frame_height = unsigned(c.picY + c.height + 2);
        info.pic_x = unsigned(c.picX);
        info.pic_y = unsigned(c.picY);
        info.pic_width = unsigned(c.width);
        info.pic_height = unsigned(c.height);
        info.pixel_fmt = c.format;
        std::vector<unsigned char> data[3];
        th_ycbcr_buffer planes;
        for (int p = 0; p < 3; ++p) {
            const int fw = int(info.frame_width), fh = int(info.frame_height);
            planes[p].width = p ? (fw + c.xShift) >> c.xShift : fw;
            planes[p].height = p ? (fh + c.yShift) >> c.yShift : fh;
            planes[p].stride = planes[p].width + 5;
            data[p].resize(size_t(planes[p].stride) * planes[p].height);
            for (size_t i = 0; i < data[p].size(); ++i)
                data[p][i] = uint8_t(random());
            // The left third of every row one flat colour.
            for (int y = 0; y < planes[p].height; ++y)
                for (int x = 0; x < planes[p].width / 3; ++x)
                    data[p][size_t(y) * planes[p].stride + x] = p == 0 ? 150 : 60;
            planes[p].data = data[p].data();
        }
        const size_t count = size_t(c.width) * c.height;
        const int pitch = c.width + 3;
        std::vector<uint32_t> packed(count);
        std::vector<DWORD> want(size_t(pitch) * c.height, 0x12345678), got(want);
        CMovieEntity::PackPicture(planes, info, packed.data());
        CMovieEntity::ConvertPicture(packed.data(), c.width, c.height, want.data(), pitch, c.options);
        CMovieEntity::ConvertPlanes(planes, info, got.data(), pitch, c.options);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < pitch; ++x)
                ASSERT_EQ(got[size_t(y) * pitch + x], want[size_t(y) * pitch + x]) << c.name << " at " << x << "," << y;
        th_info_clear(&info);
    }
}

} // namespace
