// Decoding each image format from generated files, odd sizes included, into A8R8G8B8.
#include "Kit/GL/ImageDecoder.h"

#include "Kit/GL/DdsDecoder.h"
#include "Kit/GL/Graphics.h"
#include "Kit/GL/RecordingRenderDevice.h"
#include "Support/TempDir.h"
#include "tools/ImageFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>

namespace {
// 5 x 3: odd in both directions, every texel its own colour and alpha.
std::vector<uint32_t> Picture(bool alpha)
{
    // Rows go top first, so index 5 starts row 1. Every channel stays within a byte: at x = 4, y =
    // 2 the alpha is 0xC0, red and green are 240 and blue is 55, which makes 0xC0F0F037.
    std::vector<uint32_t> p;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            p.push_back(uint32_t(alpha ? 0x40 + 0x30 * y + 0x08 * x : 0xFF) << 24 | uint32_t(x * 60) << 16 |
                        uint32_t(y * 120) << 8 | uint32_t(255 - x * 50));
    return p;
}

// Sends the bytes through a file on disk and back before decoding. The image is returned even when
// decoding failed, so a caller that indexes pixels should check the size first, as
// DecodesEveryTexel does.
DecodedImage DecodeFile(const std::string& bytes)
{
    TempDir dir;
    std::string path = dir.Write("image.bin", bytes);
    std::string read = TempDir::Read(path);
    DecodedImage image;
    // As a texture load tries first: DDS in its declared format, the rest as A8R8G8B8.
    ImageDecoder::Mode mode =
        ImageDecoder::IsDds(read.data(), read.size()) ? ImageDecoder::Mode::Declared : ImageDecoder::Mode::Argb;
    // EXPECT rather than ASSERT, because the ASSERT macros can only be used in functions that
    // return void.
    EXPECT_EQ(ImageDecoder::Decode(read.data(), read.size(), mode, &image), ImageDecoder::kOk);
    return image;
}

struct FormatCase
{
    const char* name;
    // A plain function pointer, so only lambdas without captures fit. The size 5 x 3 is therefore
    // repeated in each of them and has to match Picture.
    std::string (*make)(const std::vector<uint32_t>&);
    // False for files that store no alpha: the picture is then opaque, and the decoder has to
    // supply 0xFF itself.
    bool alpha;
    int tolerance; // lossy formats
};

class ImageFormats : public testing::TestWithParam<FormatCase>
{
};
} // namespace

// Top-down and bottom-up files are compared with the same top-first picture, so a decoder that
// forgets to flip the rows fails on green.
TEST_P(ImageFormats, DecodesEveryTexel)
{
    const FormatCase& c = GetParam();
    std::vector<uint32_t> picture = Picture(c.alpha);
    DecodedImage image = DecodeFile(c.make(picture));
    ASSERT_EQ(image.width, 5);
    ASSERT_EQ(image.height, 3);
    // Shifts 0, 8, 16 and 24 pick blue, green, red and alpha. Comparing channel by channel lets
    // the tolerance apply to each one; on whole words a difference of 1 in red would count as
    // 65536.
    for (size_t i = 0; i < picture.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8) {
            int got = int((image.pixels[i] >> shift) & 0xFF), want = int((picture[i] >> shift) & 0xFF);
            ASSERT_LE(std::abs(got - want), c.tolerance) << "texel " << i << " shift " << shift;
        }
}

// Width 5 exercises row padding: at 24 bits a row is 15 bytes, which BMP pads to 16, while the DDS
// cases write their rows without gaps.
INSTANTIATE_TEST_SUITE_P(
    Table, ImageFormats,
    testing::Values(
        FormatCase{"Png", [](const std::vector<uint32_t>& p) { return ImageFiles::Png(5, 3, p); }, true, 0},
        FormatCase{"Jpeg", [](const std::vector<uint32_t>& p) { return ImageFiles::Jpeg(5, 3, p, 100); }, false, 40},
        FormatCase{"Bmp24", [](const std::vector<uint32_t>& p) { return ImageFiles::Bmp(5, 3, p, 24); }, false, 0},
        FormatCase{"Bmp32", [](const std::vector<uint32_t>& p) { return ImageFiles::Bmp(5, 3, p, 32); }, true, 0},
        FormatCase{"Bmp24TopDown", [](const std::vector<uint32_t>& p) { return ImageFiles::Bmp(5, 3, p, 24, true); },
                   false, 0},
        FormatCase{"Bmp32TopDown", [](const std::vector<uint32_t>& p) { return ImageFiles::Bmp(5, 3, p, 32, true); },
                   true, 0},
        FormatCase{"TgaTopDown", [](const std::vector<uint32_t>& p) { return ImageFiles::Tga(5, 3, p, true); }, true,
                   0},
        FormatCase{"TgaBottomUp", [](const std::vector<uint32_t>& p) { return ImageFiles::Tga(5, 3, p, false); }, true,
                   0},
        FormatCase{"DdsArgb",
                   [](const std::vector<uint32_t>& p) {
                       std::string s = ImageFiles::DdsHeader(5, 3, nullptr, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u);
                       for (uint32_t c : p)
                           ImageFiles::Put(s, c, 4);
                       return s;
                   },
                   true, 0},
        FormatCase{"DdsRgb24",
                   [](const std::vector<uint32_t>& p) {
                       std::string s = ImageFiles::DdsHeader(5, 3, nullptr, 24, 0xFF0000, 0xFF00, 0xFF);
                       for (uint32_t c : p)
                           ImageFiles::Put(s, c, 3);
                       return s;
                   },
                   false, 0},
        FormatCase{"DdsRgb565",
                   [](const std::vector<uint32_t>& p) {
                       std::string s = ImageFiles::DdsHeader(5, 3, nullptr, 16, 0xF800, 0x07E0, 0x1F);
                       // Moves the top 5, 6 and 5 bits of red, green and blue into place:
                       // 0xFFF0F037 gives 0xF000 | 0x0780 | 0x06 = 0xF786. Red and blue lose their
                       // low three bits, at most 7, which the tolerance of 8 covers.
                       for (uint32_t c : p)
                           ImageFiles::Put(s, ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x1F), 2);
                       return s;
                   },
                   false, 8}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

namespace {
// Builds the 8-byte colour block: two 5-6-5 end colours, then sixteen 2-bit indices with the first
// texel in the lowest bits. In DXT1 the order of the colours matters, as it selects the block's
// mode.
std::string Block(uint16_t c0, uint16_t c1, uint32_t indices)
{
    std::string s;
    ImageFiles::Put(s, c0, 2);
    ImageFiles::Put(s, c1, 2);
    ImageFiles::Put(s, indices, 4);
    return s;
}
// Row 0 of a block: indices 0, 1, 2, 3; the other rows index 0.
constexpr uint32_t kRamp = 0xE4;
} // namespace

TEST(DdsDecoder, Dxt1BothModesOverAnOddSize)
{
    // 5 x 3 takes 2 x 1 blocks; the second block's first column is x = 4.
    std::string four = Block(0xF800, 0x001F, kRamp), three = Block(0x001F, 0xF800, kRamp);
    // The first colour being the greater selects four colours, otherwise three and transparent.
    // 0xF800 > 0x001F makes the left block the four-colour one, and swapping the two makes the
    // right one three-colour.
    std::string dds = ImageFiles::DdsHeader(5, 3, "DXT1") + four + three;
    DecodedImage image = DecodeFile(dds);
    ASSERT_EQ(image.width, 5);
    ASSERT_EQ(image.height, 3);
    EXPECT_EQ(image.pixels[0], 0xFFFF0000u);
    EXPECT_EQ(image.pixels[1], 0xFF0000FFu);
    // Index 2 weighs the end colours 2 to 1: red is (2 x 255 + 0) / 3 = 170 = 0xAA, blue 255 / 3 =
    // 85 = 0x55. Index 3 swaps the weights.
    EXPECT_EQ(image.pixels[2], 0xFFAA0055u); // two thirds red
    EXPECT_EQ(image.pixels[3], 0xFF5500AAu);
    EXPECT_EQ(image.pixels[4], 0xFF0000FFu); // three-colour block, index 0
    EXPECT_EQ(image.pixels[5], 0xFFFF0000u); // row 1 of the first block
    // Index 3 of a three-colour block is transparent black; index 2 the middle.
    std::string transparent = ImageFiles::DdsHeader(4, 1, "DXT1") + three;
    DecodedImage t = DecodeFile(transparent);
    // The middle of red and blue is 255 / 2 = 127 = 0x7F in both channels, rounded down.
    EXPECT_EQ(t.pixels[2], 0xFF7F007Fu);
    EXPECT_EQ(t.pixels[3], 0x00000000u);
}

TEST(DdsDecoder, Dxt3AndDxt5Alpha)
{
    // DXT3 stores 4 bits of alpha a texel, lowest first, and 17 times the value widens them: 15
    // becomes 255 and 8 becomes 136 = 0x88.
    std::string alpha3;
    ImageFiles::Put(alpha3, 0x8F, 4); // texel 0 alpha 15, texel 1 alpha 8
    ImageFiles::Put(alpha3, 0, 4);
    std::string dxt3 = ImageFiles::DdsHeader(2, 2, "DXT3") + alpha3 + Block(0x07E0, 0x07E0, 0);
    DecodedImage a = DecodeFile(dxt3);
    EXPECT_EQ(a.pixels[0], 0xFF00FF00u);
    EXPECT_EQ(a.pixels[1], 0x8800FF00u);
    // The first texel of row 1 in a picture 2 wide, but texel 4 of the block, whose rows are
    // always 4 wide. Its alpha bits are zero.
    EXPECT_EQ(a.pixels[2], 0x0000FF00u);

    // The first alpha being greater than the second selects the mode with six steps between them,
    // which index 2 below relies on.
    std::string alpha5;
    alpha5 += char(255);
    alpha5 += char(0);
    // Indices take 3 bits each, so sixteen of them fill 6 bytes. Here the value is 0 + 8 + 128 =
    // 0x88.
    ImageFiles::Put(alpha5, 0 | 1 << 3 | 2 << 6, 6); // texels 0, 1, 2 take indices 0, 1, 2
    std::string dxt5 = ImageFiles::DdsHeader(3, 1, "DXT5") + alpha5 + Block(0xFFFF, 0xFFFF, 0);
    DecodedImage b = DecodeFile(dxt5);
    ASSERT_EQ(b.width, 3);
    EXPECT_EQ(b.pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(b.pixels[1], 0x00FFFFFFu);
    // 1530 / 7 is 218.57, cut to 218 = 0xDA.
    EXPECT_EQ(b.pixels[2], 0xDAFFFFFFu); // (6 x 255 + 0) / 7
}

TEST(DdsDecoder, CompressedTexturesLockAs32BitTexels)
{
    // The recording device stands in for a real one, so the texture path runs without a window.
    Graphics gfx{GraphicsServices()};
    ASSERT_TRUE(gfx.InitiateWithDevice(std::make_unique<RecordingRenderDevice>(), GraphicsSettings()));
    std::string dds = ImageFiles::DdsHeader(4, 4, "DXT1") + Block(0xF800, 0x001F, kRamp);
    HTEXTURE tex = gfx.Texture_Load(dds.data(), DWORD(dds.size()), false);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(gfx.Texture_GetWidth(tex, false), 4);
    // Locks 2 x 1 texels from x = 1, y = 0. The pointer starts at that corner, so p[0] is texel 1
    // of the ramp and p[1] is texel 2.
    DWORD* p = gfx.Texture_Lock(tex, true, 1, 0, 2, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0xFF0000FFu);
    EXPECT_EQ(p[1], 0xFFAA0055u);
    gfx.Texture_Unlock(tex);
}

struct BadCase
{
    const char* name;
    std::string bytes;
};

class ImageDecoderRejects : public testing::TestWithParam<BadCase>
{
};

// Both modes are tried because each has to refuse the data by itself; a failure in one must not
// turn into a success in the other.
TEST_P(ImageDecoderRejects, DataThatIsNotAWholeImage)
{
    const std::string& bytes = GetParam().bytes;
    DecodedImage image;
    EXPECT_EQ(ImageDecoder::Decode(bytes.data(), bytes.size(), ImageDecoder::Mode::Declared, &image),
              ImageDecoder::kInvalidData);
    EXPECT_EQ(ImageDecoder::Decode(bytes.data(), bytes.size(), ImageDecoder::Mode::Argb, &image),
              ImageDecoder::kInvalidData);
}

// The cut files keep a believable start. The 40 bytes of PNG hold the signature and the whole
// header chunk, 33 bytes, but no picture data; the 8 x 8 DXT1 needs four blocks, 32 bytes, and has
// 8.
INSTANTIATE_TEST_SUITE_P(Table, ImageDecoderRejects,
                         testing::Values(BadCase{"Empty", ""}, BadCase{"Garbage", "hello world, no image"},
                                         BadCase{"TruncatedPng", ImageFiles::Png(5, 3, Picture(true)).substr(0, 40)},
                                         BadCase{"TruncatedJpeg", ImageFiles::Jpeg(5, 3, Picture(false)).substr(0, 30)},
                                         BadCase{"TruncatedDxt1",
                                                 ImageFiles::DdsHeader(8, 8, "DXT1") + std::string(8, '\0')},
                                         BadCase{"DdsHugeSize", ImageFiles::DdsHeader(100000, 100000, "DXT1")},
                                         BadCase{"DdsHeaderOnly", std::string("DDS ", 4)}),
                         [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

namespace {
// Overwrites bytes in place, highest first, and never grows the string, so at + bytes must lie
// within it. 16384 in 2 bytes becomes 0x40, 0x00.
void PutBigEndian(std::string& s, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s[at + size_t(i)] = char(v >> (8 * (bytes - 1 - i)));
}

// The same with the lowest byte first, for BMP and TGA. A negative number passed as unsigned keeps
// its two's complement bytes: -8000 is written as C0 E0 FF FF.
void PutLittleEndian(std::string& s, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s[at + size_t(i)] = char(v >> (8 * i));
}

// A whole small PNG whose header declares another size (its checksum made right again).
std::string PngDeclaring(uint32_t w, uint32_t h)
{
    std::string s = ImageFiles::Png(2, 2, std::vector<uint32_t>(4, 0xFF808080));
    PutBigEndian(s, 16, w, 4);
    PutBigEndian(s, 20, h, 4);
    // The checksum covers the chunk's type and its 13 data bytes, 17 from offset 12, so it is
    // computed after both sizes are in. With a stale one the file could be refused for the
    // checksum instead of the size.
    PutBigEndian(s, 29, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(s.data() + 12), 17)), 4);
    return s;
}

std::string JpegDeclaring(uint16_t w, uint16_t h)
{
    std::string s = ImageFiles::Jpeg(16, 16, std::vector<uint32_t>(256, 0xFF808080));
    // Finds the baseline frame header by its marker. After the marker come a 2-byte length and a
    // precision byte, then the height at 5 and the width at 7, in that order.
    size_t sof = s.find("\xFF\xC0");
    PutBigEndian(s, sof + 5, h, 2);
    PutBigEndian(s, sof + 7, w, 2);
    return s;
}

// The height is signed because a negative one marks rows stored top first. The pixel data stays
// that of a 2 x 2 picture.
std::string BmpDeclaring(int32_t w, int32_t h)
{
    std::string s = ImageFiles::Bmp(2, 2, std::vector<uint32_t>(4, 0xFF808080), 24);
    PutLittleEndian(s, 18, uint32_t(w), 4);
    PutLittleEndian(s, 22, uint32_t(h), 4);
    return s;
}

std::string TgaDeclaring(uint16_t w, uint16_t h, bool rle)
{
    std::string s = ImageFiles::Tga(2, 2, std::vector<uint32_t>(4, 0xFF808080), true);
    PutLittleEndian(s, 12, w, 2);
    PutLittleEndian(s, 14, h, 2);
    if (rle) {
        // Type 10 is run-length encoded true colour. The old pixels are cut off after the 18-byte
        // header and replaced by 100 packets, 12800 texels in all, far fewer than 8000 x 8000.
        s[2] = 10;
        s.resize(18);
        for (int i = 0; i < 100; ++i)
            s += std::string("\xFF\x80\x80\x80\xFF", 5); // 128 texels a packet
    }
    return s;
}

class ImageDecoderRejectsHeaders : public testing::TestWithParam<BadCase>
{
};
} // namespace

// Small files whose headers declare large pictures: refused before the picture is made,
// whatever the mode.
TEST_P(ImageDecoderRejectsHeaders, BeforeAllocatingThePicture)
{
    const std::string& bytes = GetParam().bytes;
    for (ImageDecoder::Mode mode : {ImageDecoder::Mode::Declared, ImageDecoder::Mode::Argb}) {
        // A fresh image for each mode, so its capacity speaks for this one call.
        DecodedImage image;
        EXPECT_EQ(ImageDecoder::Decode(bytes.data(), bytes.size(), mode, &image), ImageDecoder::kInvalidData);
        // Capacity rather than size: a vector that was filled and then cleared has size 0 but
        // still holds its memory.
        EXPECT_EQ(image.pixels.capacity(), 0u);
    }
}

// At 8000 x 8000 the picture would take 256,000,000 bytes. The cases just past the data, such as a
// third row over a 2 x 2 file, catch a length check that is off by a row. The 8193-wide DDS brings
// all its texels, so only its side can be the reason to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Table, ImageDecoderRejectsHeaders,
    testing::Values(BadCase{"PngOverTheCap", PngDeclaring(16384, 16384)},
                    BadCase{"PngTooShortForItsSize", PngDeclaring(8000, 8000)},
                    BadCase{"JpegOverTheCap", JpegDeclaring(16384, 16384)},
                    BadCase{"JpegTooShortForItsSize", JpegDeclaring(8000, 8000)},
                    BadCase{"BmpOverTheCap", BmpDeclaring(16384, 16384)},
                    BadCase{"BmpTooShortForItsSize", BmpDeclaring(8000, 8000)},
                    BadCase{"BmpTopDownTooShortForItsSize", BmpDeclaring(8000, -8000)},
                    BadCase{"BmpRowsShortOfTheLast", BmpDeclaring(2, 3)},
                    BadCase{"TgaTooShortForItsSize", TgaDeclaring(8000, 8000, false)},
                    BadCase{"TgaOneTexelShort", TgaDeclaring(2, 3, false)},
                    BadCase{"TgaRleTooShortForItsSize", TgaDeclaring(8000, 8000, true)},
                    BadCase{"DdsArgbTooShortForItsSize",
                            ImageFiles::DdsHeader(8000, 8000, nullptr, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u)},
                    BadCase{"DdsOverTheCap", ImageFiles::DdsHeader(8193, 1, nullptr, 32, 0xFF0000, 0xFF00, 0xFF) +
                                                 std::string(8193 * 4, '\0')}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// The cap is the side itself: a whole picture at it decodes, one texel more does not.
TEST(ImageDecoder, SidesUpToTheCapDecode)
{
    // Pictures one texel thick keep the files small while one side reaches the cap. BMP puts the
    // long side in the height and the others in the width, so both directions are checked.
    const int cap = ImageDecoder::kMaxSide;
    struct
    {
        const char* name;
        std::string atCap, overCap;
    } cases[] = {
        {"Png", ImageFiles::Png(cap, 1, std::vector<uint32_t>(size_t(cap), 0xFF102030)),
         ImageFiles::Png(cap + 1, 1, std::vector<uint32_t>(size_t(cap) + 1, 0xFF102030))},
        {"Bmp", ImageFiles::Bmp(1, cap, std::vector<uint32_t>(size_t(cap), 0xFF102030)),
         ImageFiles::Bmp(1, cap + 1, std::vector<uint32_t>(size_t(cap) + 1, 0xFF102030))},
        {"Tga", ImageFiles::Tga(cap, 1, std::vector<uint32_t>(size_t(cap), 0xFF102030), false),
         ImageFiles::Tga(cap + 1, 1, std::vector<uint32_t>(size_t(cap) + 1, 0xFF102030), false)},
    };
    for (const auto& c : cases) {
        DecodedImage image;
        EXPECT_EQ(ImageDecoder::Decode(c.atCap.data(), c.atCap.size(), ImageDecoder::Mode::Argb, &image),
                  ImageDecoder::kOk)
            << c.name;
        EXPECT_EQ(image.pixels.size(), size_t(cap)) << c.name;
        // The larger file is complete too, so a refusal cannot come from missing data.
        EXPECT_EQ(ImageDecoder::Decode(c.overCap.data(), c.overCap.size(), ImageDecoder::Mode::Argb, &image),
                  ImageDecoder::kInvalidData)
            << c.name;
    }
}

