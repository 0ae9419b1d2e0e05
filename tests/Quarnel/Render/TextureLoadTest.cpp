// The texture loader: extension probing over files with mixed-case names, the ".alpha.jpg"
// mask merge, and the report of a name that leads to no file.
#include "Quarnel/Render/TextureLoad.h"

#include "RenderTestKit.h"
#include "tools/ImageFiles.h"

#include <sys/stat.h>

namespace {

// A picture whose width tells which file was loaded.
std::string ImageOfWidth(const std::string& ext, int width)
{
    // Each picture is two rows of one opaque grey, so nothing but the width differs between test
    // files. A loader that picked another file therefore shows up as a wrong width.
    std::vector<uint32_t> pixels(size_t(width) * 2, 0xFF808080);
    if (ext == "png")
        return ImageFiles::Png(width, 2, pixels);
    // "rgb.jpg" is an ordinary JPEG as far as the encoder goes; the double extension matters to
    // the loader alone.
    if (ext == "jpg" || ext == "jpeg" || ext == "rgb.jpg")
        return ImageFiles::Jpeg(width, 2, pixels, 100);
    if (ext == "bmp" || ext == "dib")
        return ImageFiles::Bmp(width, 2, pixels, 32);
    if (ext == "tga")
        return ImageFiles::Tga(width, 2, pixels, true);
    // dds: uncompressed 32-bit
    std::string dds = ImageFiles::DdsHeader(width, 2, nullptr, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u);
    // The pixel rows follow the header as raw 32-bit values. An extension that none of the tests
    // above matched also ends up here and gets DDS content.
    for (uint32_t p : pixels)
        ImageFiles::Put(dds, p, 4);
    return dds;
}

struct File
{
    const char* name; // as it is spelled on disk, below the test folder
    int width;
};

struct ProbeCase
{
    const char* caseName;
    std::vector<File> files;
    const char* name; // as the resource manager passes it: lower-cased
    int loadedWidth;  // 0: nothing loaded
};

// Gives the lower-cased extension that ImageOfWidth expects, with ".rgb.jpg" kept as one unit:
// "data/x/room.RGB.jpg" gives "rgb.jpg", while "Data/X/Room.PNG" gives "png". A name without a dot
// comes back whole, since npos + 1 wraps to 0.
std::string ExtOf(const std::string& name)
{
    std::string lower;
    // The cast keeps bytes above 0x7F from reaching tolower as negative values, for which it is
    // undefined.
    for (char c : name)
        lower += char(std::tolower((unsigned char)c));
    // The suffix is 8 characters long. Asking for more than 8 keeps the subtraction in compare
    // from wrapping on short names and demands a stem in front of the suffix.
    for (const char* two : {".rgb.jpg"})
        if (lower.size() > 8 && lower.compare(lower.size() - 8, 8, two) == 0)
            return "rgb.jpg";
    return lower.substr(lower.rfind('.') + 1);
}

const ProbeCase kProbeCases[] = {
    {"OnlyPng", {{"Data/X/Room.PNG", 3}}, "data/x/room", 3},
    {"TgaIsLastInOrder", {{"data/x/room.png", 3}, {"data/x/ROOM.tga", 5}}, "data/x/room", 5},
    {"JpgAfterPng", {{"data/x/Room.png", 3}, {"data/x/Room.Jpg", 4}}, "data/x/room", 4},
    {"RgbJpgAfterJpg", {{"data/x/room.jpg", 4}, {"data/x/room.RGB.jpg", 6}}, "data/x/room", 6},
    {"DibAfterBmp", {{"data/x/room.bmp", 7}, {"data/x/room.dib", 8}}, "data/x/room", 8},
    {"JpegAfterDds", {{"data/x/room.dds", 9}, {"data/x/room.jpeg", 10}}, "data/x/room", 10},
    {"EveryExtensionTgaWins",
     {{"data/x/room.png", 1},
      {"data/x/room.jpg", 2},
      {"data/x/room.rgb.jpg", 3},
      {"data/x/room.dds", 4},
      {"data/x/room.bmp", 5},
      {"data/x/room.dib", 6},
      {"data/x/room.jpeg", 7},
      {"data/x/room.tga", 8}},
     "data/x/room",
     8},
    {"MissingPngProbesStem", {{"data/x/room.jpg", 4}}, "data/x/room.png", 4},
    {"ExistingNameIsLoadedAsIs", {{"data/x/room.png", 3}, {"data/x/room.tga", 5}}, "data/x/room.png", 3},
    {"ExistingNameMixedCaseOnDisk", {{"DATA/x/Room.Png", 3}}, "data/x/room.png", 3},
    {"OtherStemIsNotTaken", {{"data/x/rooms.png", 3}}, "data/x/room", 0},
    {"FolderNameIsNoImage", {{"data/x/room/inside.png", 3}}, "data/x/room", 0},
};

class TextureProbeTest : public RenderTest, public testing::WithParamInterface<ProbeCase>
{
};

TEST_P(TextureProbeTest, LoadsTheWinningFile)
{
    // Files are written with the spelling of the case, but loaded by the lower-cased name below.
    // On a case-sensitive file system the loader has to match the names itself.
    for (const File& f : GetParam().files)
        dir.Write(f.name, ImageOfWidth(ExtOf(f.name), f.width));
    HTEXTURE tex = Quarnel::TextureLoad(&kit, dir / GetParam().name, "");
    // A case that expects no texture ends here, because the width query below needs a real handle.
    if (GetParam().loadedWidth == 0) {
        EXPECT_EQ(tex, 0u);
        return;
    }
    ASSERT_NE(tex, 0u) << Joined(kit.errors);
    EXPECT_EQ(kit.Texture_GetWidth(tex, true), GetParam().loadedWidth);
    // One load in total means the losing candidates are never decoded: the winner is chosen by
    // name before the kit is asked to load anything.
    EXPECT_EQ(kit.textureLoads.size(), 1u);
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Files, TextureProbeTest, testing::ValuesIn(kProbeCases),
                         [](const testing::TestParamInfo<ProbeCase>& info) {
                             return std::string(info.param.caseName);
                         });

class TextureLoadTest : public RenderTest
{
};

TEST_F(TextureLoadTest, MergeAlphaMaskSamplesByRepeatedSinglePrecisionSteps)
{
    // A 12x3 colour texture over a 3x2 mask: columns step by 1/12 in single precision, so
    // the ninth column still samples mask column 1 (exact arithmetic would give 2).
    std::vector<DWORD> colour(12 * 3);
    // Each pixel gets its own colour, so a shifted or swapped pixel is noticed. The largest, 35 *
    // 0x010203 = 0x234669, stays within 24 bits and leaves the old alpha of 0x11 intact.
    for (size_t i = 0; i < colour.size(); ++i)
        colour[i] = 0x11000000u | DWORD(i * 0x010203);
    // The mask value sits in the red channel. Alpha, green and blue hold the constants FF, AB and
    // CD, none of which is among the reds, so reading the wrong channel gives a wrong alpha.
    const DWORD reds[2][3] = {{0x10, 0x20, 0x30}, {0x40, 0x50, 0x60}};
    std::vector<DWORD> mask;
    for (const auto& row : reds)
        for (DWORD red : row)
            mask.push_back(0xFF000000u | (red << 16) | 0x00ABCD);
    HTEXTURE c = kit.MakeTexture(12, 3, colour), m = kit.MakeTexture(3, 2, mask);
    Quarnel::MergeAlphaMask(&kit, c, m);

    const int columns[12] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2};
    // Rows step by 1/3 over a mask two rows high: 0, 0.67 and 1.33 truncate to 0, 0 and 1.
    const int rows[3] = {0, 0, 1};
    std::vector<DWORD> merged = kit.Pixels(c);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 12; ++x) {
            DWORD before = colour[size_t(y) * 12 + size_t(x)];
            // Red of the mask replaces the alpha and the colour bits stay. For x = 8, y = 0 the
            // pixel 0x11081018 meets mask red 0x20 and becomes 0x20081018.
            DWORD expected = (reds[rows[y]][columns[x]] << 24) | (before & 0x00FFFFFF);
            EXPECT_EQ(merged[size_t(y) * 12 + size_t(x)], expected) << x << ", " << y;
        }
    // The mask is only read.
    EXPECT_EQ(kit.Pixels(m), mask);
}

TEST_F(TextureLoadTest, RgbJpegTakesAlphaFromHalfSizeMask)
{
    // Flat colours survive JPEG coding: a 4x2 mask of two reds stretched over 8x4.
    std::vector<uint32_t> maskPixels;
    // The left half of the mask is black and the right half full red. Steps of 1/8 are exact in
    // binary, so column x reads mask column x / 2, and the alpha changes from 0 to 255 between x =
    // 3 and x = 4.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            maskPixels.push_back(x < 2 ? 0xFF000000u : 0xFFFF0000u);
    // Picture and mask differ in the case of their stems and suffixes, yet both must be found from
    // the one name "data/x/room".
    dir.Write("data/x/Room.rgb.jpg", ImageFiles::Jpeg(8, 4, std::vector<uint32_t>(32, 0xFF2060A0), 100));
    dir.Write("data/x/ROOM.alpha.JPG", ImageFiles::Jpeg(4, 2, maskPixels, 100));
    HTEXTURE tex = Quarnel::TextureLoad(&kit, dir / "data/x/room", "");
    ASSERT_NE(tex, 0u);
    std::vector<DWORD> pixels = kit.Pixels(tex);
    ASSERT_EQ(pixels.size(), 32u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            int alpha = int(pixels[size_t(y) * 8 + size_t(x)] >> 24);
            // JPEG is lossy, so the values are compared with a tolerance of 8 rather than exactly.
            EXPECT_NEAR(alpha, x < 4 ? 0 : 255, 8) << x << ", " << y;
        }
    // The colour is kept and the mask texture is freed again.
    EXPECT_NEAR(int((pixels[0] >> 16) & 0xFF), 0x20, 8);
    EXPECT_EQ(kit.textureFrees.size(), 1u);
}

TEST_F(TextureLoadTest, FullRgbJpegNameAndMissingMaskKeepDecodedAlpha)
{
    dir.Write("data/x/room.rgb.jpg", ImageFiles::Jpeg(4, 2, std::vector<uint32_t>(8, 0xFF2060A0), 100));
    // The mask is black on purpose: had it been merged, alpha would be 0 instead of the 0xFF
    // checked below.
    dir.Write("data/x/room.alpha.jpg", ImageFiles::Jpeg(4, 2, std::vector<uint32_t>(8, 0xFF000000u), 100));
    dir.Write("data/y/hall.rgb.jpg", ImageFiles::Jpeg(4, 2, std::vector<uint32_t>(8, 0xFF2060A0), 100));
    // Given in full its extension is "jpg": an ordinary JPEG, the mask is not read.
    HTEXTURE full = Quarnel::TextureLoad(&kit, dir / "data/x/room.rgb.jpg", "");
    // Probed without a mask beside it: as decoded, and nothing is reported.
    HTEXTURE probed = Quarnel::TextureLoad(&kit, dir / "data/y/hall", "");
    ASSERT_NE(full, 0u);
    ASSERT_NE(probed, 0u);
    for (HTEXTURE tex : {full, probed})
        for (DWORD p : kit.Pixels(tex))
            EXPECT_EQ(p >> 24, 0xFFu);
    // Two loads for two textures show that the mask file was not opened through the kit either.
    EXPECT_EQ(kit.textureLoads.size(), 2u);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(TextureLoadTest, MissingFileReportsNamePartsAndFolderListing)
{
    // The folder holds no file with the stem "room", so the probe that follows the missing .png
    // fails too and the report is made.
    dir.Write("data/x/Beta.png", ImageFiles::Png(1, 1, {0xFFFFFFFF}));
    dir.Write("data/x/alpha.txt", "text");
    mkdir((dir / "data/x/Sub").c_str(), 0755);
    std::string folder = dir / "data/x";
    EXPECT_EQ(Quarnel::TextureLoad(&kit, folder + "/room.png", ""), 0u);
    // The extension is reported without its dot and the folder without a trailing slash. The
    // listing ignores case when sorting: in byte order "Beta.png" would come before "alpha.txt".
    // Subfolders appear as well.
    std::vector<Row> expected = {
        {"Error", "TextureLoad: Specified wrong texture file name \"" + folder +
                      "/room.png\" \nfileExists: false\nfileExt:\t \"png\"\nfileName:\t \"room\"\nfilePath:\t \"" +
                      folder + "\"\n"},
        {"Info", "Folder contents :\n"},
        {"Info", "."},
        {"Info", ".."},
        {"Info", "alpha.txt"},
        {"Info", "Beta.png"},
        {"Info", "Sub"},
    };
    std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].level, expected[i].level) << i;
        EXPECT_EQ(rows[i].text, expected[i].text) << i;
    }
    EXPECT_TRUE(kit.textureLoads.empty());
}

// Names from the data and the folder listing are outside text: the rows show them as
// written, never as markup.
TEST_F(TextureLoadTest, MissingFileRowsEscapeNamesAndListing)
{
    dir.Write("data/<b>&x/a<i>.png", ImageFiles::Png(1, 1, {0xFFFFFFFF}));
    std::string folder = dir / "data/<b>&x";
    EXPECT_EQ(Quarnel::TextureLoad(&kit, folder + "/r<o>om.png", ""), 0u);
    // Here the folder is spelled as the rows should show it. This holds as long as the path of the
    // test folder itself contains no character that gets escaped.
    std::string escapedFolder = dir / "data/&lt;b&gt;&amp;x";
    std::vector<Row> rows = Rows();
    // Five rows: the error, the heading, ".", ".." and the one file, which is why the file is
    // looked up at index 4.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].text, "TextureLoad: Specified wrong texture file name \"" + escapedFolder +
                                "/r&lt;o&gt;om.png\" \nfileExists: false\nfileExt:\t \"png\"\nfileName:\t \"r&lt;o&gt;om\"\n"
                                "filePath:\t \"" + escapedFolder + "\"\n");
    EXPECT_EQ(rows[4].text, "a&lt;i&gt;.png");
}

TEST_F(TextureLoadTest, MissingFolderReportsPathNotFound)
{
    std::string folder = dir / "nowhere/deeper";
    EXPECT_EQ(Quarnel::TextureLoad(&kit, folder + "/room", ""), 0u);
    std::vector<Row> rows = Rows();
    // With no folder to list, the heading is absent and a single error row takes the place of the
    // listing; 3 is the Win32 code for a path that was not found.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "TextureLoad: Specified wrong texture file name \"" + folder +
                                "/room\" \nfileExists: false\nfileExt:\t \"\"\nfileName:\t \"room\"\nfilePath:\t \"" +
                                folder + "\"\n");
    EXPECT_EQ(rows[1].level, "Error");
    EXPECT_EQ(rows[1].text, "FindFirstFile failed. ErrorCode : 3\n");
}

TEST_F(TextureLoadTest, NameWithoutFolderIsNotProbedAndListsCurrentFolder)
{
    char cwd[4096];
    // The working directory belongs to the whole process, so it is remembered here to be put back
    // for the tests that follow.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    dir.Write("work/lonely.png", ImageFiles::Png(1, 1, {0xFFFFFFFF}));
    ASSERT_EQ(chdir((dir / "work").c_str()), 0);
    // "lonely" would be found by probing, but a name without a folder is not probed.
    HTEXTURE tex = Quarnel::TextureLoad(&kit, "lonely", "");
    // Restored before any check on the result, since a failing ASSERT leaves the test at once and
    // would strand later tests in the "work" folder.
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_EQ(tex, 0u);
    std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].text, "TextureLoad: Specified wrong texture file name \"lonely\" \nfileExists: false\n"
                            "fileExt:\t \"\"\nfileName:\t \"lonely\"\nfilePath:\t \"\"\n");
    EXPECT_EQ(rows[1].text, "Folder contents :\n");
    EXPECT_EQ(rows[4].text, "lonely.png");
}

TEST_F(TextureLoadTest, UndecodableFileIsReportedByTheKitOnly)
{
    dir.Write("data/x/broken.png", "not an image");
    // The file exists, so the name is right and the loader adds no report or listing of its own.
    // The kit is asked once, fails to decode the content and records the error itself.
    EXPECT_EQ(Quarnel::TextureLoad(&kit, dir / "data/x/broken.png", ""), 0u);
    EXPECT_EQ(kit.textureLoads.size(), 1u);
    EXPECT_FALSE(kit.errors.empty());
    EXPECT_TRUE(Rows().empty());
}

} // namespace
