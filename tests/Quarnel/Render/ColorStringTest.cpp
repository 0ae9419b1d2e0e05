// Colour strings as scripts write them, and the line count of texts.
#include "Quarnel/Render/ColorString.h"

#include "Quarnel/Core/StringUtils.h"

#include <gtest/gtest.h>

namespace {

struct ColorCase
{
    // Becomes part of the test's name, so it must be unique and hold just letters, digits or
    // underscores, as GoogleTest demands.
    const char* name;
    const char* text;
    unsigned colour;
};

// Without a prefix the text is read as decimal: "255" is 0x000000FF, blue with alpha 0.
// "4294967295" needs the full unsigned range and would overflow a signed 32-bit int.
const ColorCase kColorCases[] = {
    {"HexOpaqueGreen", "0xFF00FF00", 0xFF00FF00u},
    {"HexHalfRed", "0x80FF0000", 0x80FF0000u},
    {"HexLowerCaseLetters", "0x80ff00aa", 0x80FF00AAu},
    {"UpperCasePrefix", "0XFF0000FF", 0xFF0000FFu},
    {"DecimalIsTransparentBlue", "255", 255u},
    {"DecimalFullWord", "4294967295", 0xFFFFFFFFu},
    {"HexStopsAtNonDigit", "0xFFg", 0xFFu},
    {"NoDigitsIsZero", "white", 0u},
    {"EmptyIsZero", "", 0u},
    {"PrefixAloneIsZero", "0x", 0u},
};

class ColorFromStringTest : public testing::TestWithParam<ColorCase>
{
};

TEST_P(ColorFromStringTest, ReadsTheColour)
{
    EXPECT_EQ(Quarnel::ColorFromString(GetParam().text), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(Texts, ColorFromStringTest, testing::ValuesIn(kColorCases),
                         [](const testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

TEST(ColorStringTest, HexStringRoundTripsThroughColorFromString)
{
    // The leading zeros stay, giving eight digits whatever the alpha.
    EXPECT_EQ(Quarnel::ToHexString(0x00AB0001u), "0x00AB0001");
    for (unsigned colour : {0u, 0x00AB0001u, 0x80FF0000u, 0xFFFFFFFFu, 0x12345678u})
        EXPECT_EQ(Quarnel::ColorFromString(Quarnel::ToHexString(colour)), colour);
}

// The result is the number of line feeds plus one: two feeds give 3, even with nothing after the
// last. A carriage return adds nothing.
TEST(ColorStringTest, CountTextLinesCountsLineFeeds)
{
    EXPECT_EQ(Quarnel::CountTextLines(""), 1);
    EXPECT_EQ(Quarnel::CountTextLines("one"), 1);
    EXPECT_EQ(Quarnel::CountTextLines("one\ntwo\n"), 3);
    EXPECT_EQ(Quarnel::CountTextLines("a\r\nb"), 2);
}

} // namespace
