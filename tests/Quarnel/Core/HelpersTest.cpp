/*
 * Checks the string helpers and the affine transform against fixed results. The string tests cover
 * formatting, lenient parsing, hex text and folder lookup; the path test runs from a temporary
 * current folder. The transform tests go from single points to composed steps and then a quad.
 */
#include "Kit/HGE.h"
#include "Quarnel/Core/AffineTransform.h"
#include "Quarnel/Core/StringUtils.h"
#include "Support/CurrentFolder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace Quarnel;

TEST(StringUtilsTest, ToStringDefaultFormatting)
{
    EXPECT_EQ(ToString(0.5f), "0.5");
    EXPECT_EQ(ToString(3900.0f), "3900");
    // Floats print with six significant digits and no padding zeros, so 3900 stays "3900".
    EXPECT_EQ(ToString(1.0f / 3.0f), "0.333333");
    EXPECT_EQ(ToString(-42), "-42");
    // Above the largest 32-bit int, so a detour through int would print a negative number.
    EXPECT_EQ(ToString(4000000000u), "4000000000");
    EXPECT_EQ(ToString(std::string("text")), "text");
    EXPECT_EQ(ToString("c text"), "c text");
}

TEST(StringUtilsTest, StringToFloat)
{
    // The leading number counts and the rest is ignored, except that a "d" ending the text means
    // degrees: "90d" gives 90 * pi / 180 = 1.5707964, but "2d5" stays 2.
    const std::pair<const char*, float> cases[] = {
        {"90d", 1.5707964f}, {"1.5", 1.5f}, {"2d5", 2.0f}, {"-45d", -0.78539819f},
        {"1e2x", 100.0f},    {"abc", 0.0f}, {"", 0.0f},    {"d", 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(StringToFloat(c.first), c.second, 1e-6) << c.first;
}

TEST(StringUtilsTest, HexConversions)
{
    EXPECT_EQ(static_cast<uint32_t>(HexToInt("FF00FF00")), 0xFF00FF00u);
    EXPECT_EQ(static_cast<uint32_t>(HexToInt("0xFF00FF00")), 0xFF00FF00u);
    // The prefix is not skipped: x counts as 15, like z below, so the digits 0, 15, 1, 15 make
    // 0xF1F. With eight digits after it, as above, the extra ones shift out of 32 bits.
    EXPECT_EQ(HexToInt("0x1F"), 0xF1F);
    EXPECT_EQ(HexToInt("abcdef"), 0xABCDEF);
    EXPECT_EQ(HexToInt("z"), 15);
    EXPECT_EQ(HexToInt("#FF"), 0xFF);
    EXPECT_EQ(HexToInt(""), 0);
    EXPECT_EQ(HexToInt(nullptr), 0);
    EXPECT_EQ(ToHexString(255), "0x000000FF");
    EXPECT_EQ(ToHexString(0), "0x00000000");
    EXPECT_EQ(ToHexString(0xDEADBEEF), "0xDEADBEEF");
}

TEST(StringUtilsTest, ExecutableFolder)
{
    char buffer[4096];
    // readlink adds no terminator, so the string below is built from the returned size.
    ssize_t size = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    ASSERT_GT(size, 0);
    std::string exe(buffer, static_cast<size_t>(size));
    EXPECT_EQ(GetExecutableFolder(), exe.substr(0, exe.rfind('/') + 1));
}

// Relative paths start in the current folder, where the game's reads start, not in the
// executable's folder.
TEST(StringUtilsTest, MakeAbsolutePathStartsInTheCurrentFolder)
{
    TempDir dir;
    // Links in the temporary path are resolved, because the current folder is reported in resolved
    // form.
    std::string folder = std::filesystem::canonical(dir.Path()).string() + "/";
    // If both folders were the same, the test could not tell which one was used.
    ASSERT_NE(folder, GetExecutableFolder());
    ScopedCurrentFolder here(folder);
    const std::pair<std::string, std::string> cases[] = {
        {"data/users.xml", folder + "data/users.xml"},
        {"data\\Text\\Strings.txt", folder + "data/Text/Strings.txt"},
        {"/x/y.xml", "/x/y.xml"},
        {"\\x\\y.xml", "/x/y.xml"},
        {"", folder},
    };
    for (const auto& c : cases) {
        std::string path = c.first;
        MakeAbsolutePath(path);
        EXPECT_EQ(path, c.second) << c.first;
    }
}

TEST(AffineTransformTest, StepsApplyInCallOrder)
{
    AffineTransform t;
    t.Scale(2, 2);
    t.Translate(5, 0);
    float x, y;
    // (1, 1) scales to (2, 2) and moves to (7, 2); translating first would give (12, 2).
    t.Apply(1, 1, x, y);
    EXPECT_FLOAT_EQ(x, 7);
    EXPECT_FLOAT_EQ(y, 2);

    AffineTransform u = t;
    u.Concat(AffineTransform::Identity());
    EXPECT_EQ(u, t);
    AffineTransform v;
    v.Concat(t);
    EXPECT_EQ(v, t);
}

TEST(AffineTransformTest, ConcatIsThisThenOther)
{
    AffineTransform a(1, 2, 3, 4, 5, 6), b(7, 8, 9, 10, 11, 12);
    AffineTransform r = a;
    r.Concat(b);
    float px = 0.5f, py = -2.0f, ax, ay, bx, by, rx, ry;
    a.Apply(px, py, ax, ay);
    b.Apply(ax, ay, bx, by);
    r.Apply(px, py, rx, ry);
    EXPECT_FLOAT_EQ(rx, bx);
    EXPECT_FLOAT_EQ(ry, by);
    // Points multiply as rows, so the first entry is 1*7 + 2*9 = 25 and the fifth is 5*7 + 6*9 +
    // 11 = 100.
    EXPECT_EQ(r, AffineTransform(25, 28, 57, 64, 100, 112));
}

TEST(AffineTransformTest, RotateAndTransformQuad)
{
    AffineTransform t;
    t.Rotate(static_cast<float>(M_PI) / 2);
    hgeQuad quad;
    quad.v[0].x = 1;
    quad.v[0].y = 0;
    quad.v[0].z = 0.25f;
    quad.v[0].col = 0x12345678;
    quad.v[0].tx = 0.75f;
    quad.v[1].x = 0;
    quad.v[1].y = 2;
    t.TransformQuad(quad);
    // The quarter turn takes (1, 0) to (0, 1) and (0, 2) to (-2, 0). Float pi is inexact, hence
    // the tolerance; fields other than x and y must come through unchanged.
    EXPECT_NEAR(quad.v[0].x, 0, 1e-6);
    EXPECT_NEAR(quad.v[0].y, 1, 1e-6);
    EXPECT_NEAR(quad.v[1].x, -2, 1e-6);
    EXPECT_NEAR(quad.v[1].y, 0, 1e-6);
    EXPECT_EQ(quad.v[0].z, 0.25f);
    EXPECT_EQ(quad.v[0].col, 0x12345678u);
    EXPECT_EQ(quad.v[0].tx, 0.75f);
}

} // namespace
