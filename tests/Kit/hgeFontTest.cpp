// Font descriptions, layout, word wrap and colour markup, recorded by a kit object whose
// graphics run on a recording device.
#include "Kit/hgeFont.h"

#include "Kit/Format_hgeFont.h"
#include "Kit/GL/RecordingRenderDevice.h"
#include "Kit/HelperKit.h"
#include "RecordingHge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {
constexpr float kTextureWidth = 256;

// Every letter c sits at x = c on a 256-wide texture, so a drawn quad tells its letter.
std::string Description(bool withQuestionMark = true, int width = 4)
{
    std::string d = "[HGEFONT]\n";
    // Codes are written as two hex digits: for 'A', 65 / 16 is 4 and 65 % 16 is 1, giving "41",
    // while the x position stays decimal, 65. With the default width of 4 and a post width of 1, a
    // letter advances by 5, the number behind most widths expected below.
    for (int c = 32; c < 127; ++c)
        if (c != '?' || withQuestionMark)
            d += "Char=" + std::to_string(c / 16) + "0123456789ABCDEF"[c % 16] + "," + std::to_string(c) + ",0," +
                 std::to_string(width) + ",10,0,1\n";
    return d;
}

// Wraps the font classes to reach the shared buffer.
template <class Font> struct Exposed : Font
{
    using Font::Font;
    // The buffer is a static of hgeFont, so wrappers of either font class read the same text. It
    // holds what the last formatted print left there, wrapped line feeds included.
    static const char* Buffer() { return hgeFont::buffer; }
};

class FontTest : public testing::Test
{
protected:
    FontTest() : m_gfx(GraphicsServices())
    {
        m_gfx.InitiateWithDevice(std::make_unique<RecordingRenderDevice>(), GraphicsSettings());
        m_kit.gfx = &m_gfx;
        // From here on the kit classes reach this recorder, so it must be in place before a test
        // makes a font.
        HelperKit::Substitute(&m_kit);
    }
    // The substitute is withdrawn in the destructor body, while m_kit still exists; members are
    // destroyed only after the body has run.
    ~FontTest() override { HelperKit::Substitute(nullptr); }

    HTEXTURE Texture() { return m_gfx.Texture_Create(int(kTextureWidth), 16); }

    template <class Font = hgeFont> std::unique_ptr<Exposed<Font>> Make(const std::string& d)
    {
        // Passing a texture means that a Bitmap line in the description loads nothing. The file
        // name serves for messages and for paths relative to the font.
        return std::make_unique<Exposed<Font>>(d.c_str(), DWORD(d.size()), "fonts\\test.fnt", Texture());
    }

    // The letters drawn since the last call, told by their texture position.
    std::string Drawn()
    {
        std::string s;
        // The texture coordinate times 256 is the letter's code again, and the added 0.5 rounds
        // it: 'A' at 65 / 256 comes back as 65, not 64.
        for (const hgeQuad& q : m_kit.quads)
            s += char(int(q.v[0].tx * kTextureWidth + 0.5f));
        // Clearing here makes the next call start afresh, so a test that also needs positions or
        // colours must read them before calling Drawn.
        m_kit.quads.clear();
        return s;
    }

    // The order matters: m_kit holds a pointer to m_gfx, so it is declared second and destroyed
    // first.
    Graphics m_gfx;
    RecordingHge m_kit;
};
} // namespace

// One font description and what a single letter read from it must look like. With present false
// the numbers are not compared.
struct LineCase
{
    const char* name;
    const char* description;
    int code;      // the letter looked at
    bool present;  // whether it exists
    float x, w, h; // its rectangle, when present
    float pre, post;
};

class FontLines : public FontTest, public testing::WithParamInterface<LineCase>
{
};

TEST_P(FontLines, ReadsTheLetter)
{
    const LineCase& c = GetParam();
    auto font = Make(c.description);
    // Code 255 becomes a negative char where char is signed, so the lookup has to treat the letter
    // as unsigned to find it.
    hgeSprite* letter = font->GetSprite(char(c.code));
    ASSERT_EQ(letter != nullptr, c.present);
    if (!c.present)
        return;
    float x, y, w, h;
    letter->GetTextureRect(&x, &y, &w, &h);
    EXPECT_FLOAT_EQ(x, c.x);
    EXPECT_FLOAT_EQ(w, c.w);
    EXPECT_FLOAT_EQ(h, c.h);
    EXPECT_FLOAT_EQ(font->GetPreWidth(char(c.code)), c.pre);
    EXPECT_FLOAT_EQ(font->GetPostWidth(char(c.code)), c.post);
    // These descriptions hold one letter, so its height is the font's height as well.
    EXPECT_FLOAT_EQ(font->GetHeight(), c.h);
}

// Code 141 is hex and would become 41, the letter A, if cut to one byte; that case therefore looks
// up 0x41 and expects nothing. The case of the quoted quote shows that the closing quote is found
// by position, not by searching for the next one.
INSTANTIATE_TEST_SUITE_P(
    Table, FontLines,
    testing::Values(LineCase{"Quoted", "[HGEFONT]\nChar=\"A\",1,2,3,4,5,6\n", 'A', true, 1, 3, 4, 5, 6},
                    LineCase{"QuoteItself", "[HGEFONT]\nChar=\"\"\",7,0,3,9,0,0\n", '"', true, 7, 3, 9, 0, 0},
                    LineCase{"Hex", "[HGEFONT]\nChar=41,1,2,3,4,-1,-2\n", 'A', true, 1, 3, 4, -1, -2},
                    LineCase{"LowerHexBlanksAndSpaces", "[HGEFONT]\nChar=  6a , 8 , 0 , 5 , 12 , 1 , 1\n", 'j', true, 8,
                             5, 12, 1, 1},
                    LineCase{"HighCode", "[HGEFONT]\nChar=FF,1,1,2,2,0,0\n", 255, true, 1, 2, 2, 0, 0},
                    LineCase{"CodeAbove255Skipped", "[HGEFONT]\nChar=141,1,1,2,2,0,0\n", 0x41, false, 0, 0, 0, 0, 0},
                    LineCase{"CarriageReturnsAndEmptyLines", "[HGEFONT]\r\r\nChar=\"b\",3,0,4,8,0,0\r\n\r\n", 'b', true,
                             3, 4, 8, 0, 0},
                    LineCase{"IncompleteLineSkipped", "[HGEFONT]\nChar=\"c\",3,0,4\n", 'c', false, 0, 0, 0, 0, 0},
                    LineCase{"WrongHeader", "[HGEFONTS]\nChar=\"A\",1,2,3,4,5,6\n", 'A', false, 0, 0, 0, 0, 0}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST_F(FontTest, TallestLetterAndWrongHeaderMessage)
{
    auto tall = Make("[HGEFONT]\nChar=\"A\",0,0,3,14,0,0\nChar=\"B\",0,0,3,9,0,0\n");
    // The font takes the height of its tallest letter, 14 here, although the shorter B comes last.
    EXPECT_FLOAT_EQ(tall->GetHeight(), 14);
    auto wrong = Make("[HGEFONTS]\nChar=\"A\",1,2,3,4,5,6\n");
    ASSERT_EQ(m_kit.logLines.size(), 1u);
    EXPECT_EQ(m_kit.logLines[0], "Font fonts\\test.fnt has incorrect format.");
    // A font without letters must accept text and draw nothing, not even a question mark.
    wrong->Render(0, 0, HGETEXT_LEFT, "AAA");
    EXPECT_TRUE(m_kit.quads.empty());
}

TEST_F(FontTest, BitmapLineRelativeToTheFontAndIgnoredWithATexture)
{
    std::string d = "[HGEFONT]\nChar=\"A\",0,0,3,4,0,0\nBitmap = letters.png\nChar=\"B\",0,0,3,4,0,0\n";
    {
        // The bitmap cannot be loaded: parsing ends there, the letters before it stay.
        hgeFont font(d.c_str(), DWORD(d.size()), "data\\fonts/main.fnt", 0);
        ASSERT_EQ(m_kit.textureLoads.size(), 1u);
        // The font's directory runs up to the last separator of either kind, so the mixed path
        // keeps "data\fonts/" and only the file name is replaced.
        EXPECT_EQ(m_kit.textureLoads[0], "data\\fonts/letters.png");
        EXPECT_NE(font.GetSprite('A'), nullptr);
        EXPECT_EQ(font.GetSprite('B'), nullptr);
    }
    auto given = Make(d);
    // The count is still the one from the block above: with a texture given, the Bitmap line
    // causes no load and the letters after it are read.
    EXPECT_EQ(m_kit.textureLoads.size(), 1u);
    EXPECT_NE(given->GetSprite('B'), nullptr);
    EXPECT_EQ(given->GetSprite('B')->GetTexture(), given->GetTexture());
}

TEST_F(FontTest, MissingFileLeavesTheFontEmptyAndSilent)
{
    // A file that cannot be loaded differs from one with a wrong header: it leaves no letters
    // either, but writes no message.
    hgeFont font("no/such/font.fnt");
    EXPECT_EQ(font.GetSprite('A'), nullptr);
    EXPECT_TRUE(m_kit.logLines.empty());
}

TEST_F(FontTest, RenderAdvancesAndAligns)
{
    auto font = Make("[HGEFONT]\nChar=\"A\",65,0,4,10,1,2\nChar=\"B\",66,0,6,10,0,0\n");
    font->SetTracking(1);
    font->Render(10, 20, HGETEXT_LEFT, "AB");
    ASSERT_EQ(m_kit.quads.size(), 2u);
    EXPECT_FLOAT_EQ(m_kit.quads[0].v[0].x, 11); // pre 1
    EXPECT_FLOAT_EQ(m_kit.quads[1].v[0].x, 18); // 11 + 4 + post 2 + tracking 1
    // Width: (4 + 1 + 2 + 1) + (6 + 0 + 0 + 1) = 15; centring subtracts trunc(7.5).
    EXPECT_FLOAT_EQ(font->GetStringWidth("AB"), 15);
    m_kit.quads.clear();
    font->Render(100, 0, HGETEXT_CENTER, "AB");
    EXPECT_FLOAT_EQ(m_kit.quads[0].v[0].x, 100 - 7 + 1);
    m_kit.quads.clear();
    // Lines are aligned separately. "AB" is 15 wide and starts at 85, plus its pre width of 1; "B"
    // is 6 + 1 tracking = 7 wide and starts at 93, one line height lower.
    font->Render(100, 0, HGETEXT_RIGHT, "AB\nB");
    ASSERT_EQ(m_kit.quads.size(), 3u);
    EXPECT_FLOAT_EQ(m_kit.quads[0].v[0].x, 100 - 15 + 1);
    EXPECT_FLOAT_EQ(m_kit.quads[2].v[0].x, 100 - 7);
    EXPECT_FLOAT_EQ(m_kit.quads[2].v[0].y, 10);
    // Scale and proportion; lines move down by trunc(height x scale x spacing).
    m_kit.quads.clear();
    font->SetTracking(0);
    font->SetScale(1.5f);
    font->SetProportion(2);
    font->SetSpacing(1.1f);
    font->Render(0, 0, HGETEXT_LEFT, "B\nB");
    // Proportion multiplies the width on top of the scale, 6 x 1.5 x 2 = 18, while the height
    // takes the scale alone, 10 x 1.5 = 15.
    EXPECT_FLOAT_EQ(m_kit.quads[0].v[1].x - m_kit.quads[0].v[0].x, 6 * 3);
    EXPECT_FLOAT_EQ(m_kit.quads[0].v[2].y - m_kit.quads[0].v[1].y, 15);
    EXPECT_FLOAT_EQ(m_kit.quads[1].v[0].y, 16); // trunc(10 x 1.5 x 1.1 = 16.5)
    // With true the widest line counts, two letters of 18; with false the measuring ends at the
    // first line feed, after one.
    EXPECT_FLOAT_EQ(font->GetStringWidth("B\nBB", true), 36);
    EXPECT_FLOAT_EQ(font->GetStringWidth("B\nBB", false), 18);
}

TEST_F(FontTest, MissingLettersDrawTheQuestionMarkIfThereIsOne)
{
    auto with = Make(Description(true));
    // The literal is split because \x takes as many hex digits as follow, and the b would
    // otherwise become part of the code.
    with->Render(0, 0, HGETEXT_LEFT,
                 "a\x01"
                 "b");
    EXPECT_EQ(Drawn(), "a?b");
    // The unknown code measures as the question mark that replaces it, 5 + 5.
    EXPECT_FLOAT_EQ(with->GetStringWidth("a\x01"), 10);
    auto without = Make(Description(false));
    without->Render(0, 0, HGETEXT_LEFT,
                    "a\x01"
                    "b");
    ASSERT_EQ(m_kit.quads.size(), 2u);
    // No letter, no advance: 'b' follows 'a' directly.
    EXPECT_FLOAT_EQ(m_kit.quads[1].v[0].x, 5);
    // Drawn empties the record, so the position of the second quad had to be checked first.
    EXPECT_EQ(Drawn(), "ab");
}

TEST_F(FontTest, PrintfCutsAt2047Characters)
{
    auto font = Make(Description());
    std::string longText(3000, 'x');
    font->printf(0, 0, HGETEXT_LEFT, "%s", longText.c_str());
    // 2047 characters and the closing zero fill 2048 bytes; the rest of the 3000 is dropped.
    EXPECT_EQ(m_kit.quads.size(), 2047u);
    m_kit.quads.clear();
    // The cut text is 2047 x 5 = 10235 wide, so a box of 100000 keeps word wrap from adding line
    // feeds to the count.
    font->printfb(0, 0, 100000, 100, HGETEXT_LEFT, "%s", longText.c_str());
    EXPECT_EQ(m_kit.quads.size(), 2047u);
    EXPECT_EQ(std::strlen(Exposed<hgeFont>::Buffer()), 2047u);
}

// A text, the width of its box, and the same text as it stands in the buffer after wrapping.
struct WrapCase
{
    const char* name;
    const char* text;
    float width;
    const char* wrapped;
    int lines; // as the bottom alignment counts them
};

class FontWrap : public FontTest, public testing::WithParamInterface<WrapCase>
{
};

TEST_P(FontWrap, BreaksWordsIntoTheBox)
{
    const WrapCase& c = GetParam();
    auto font = Make(Description()); // every letter and blank 5 wide, 10 high
    // Bottom alignment makes the internal line count visible: the first line starts at 100 minus
    // 10 for each counted line, so two lines start at 80.
    font->printfb(0, 0, c.width, 100, HGETEXT_LEFT | HGETEXT_BOTTOM, "%s", c.text);
    EXPECT_STREQ(Exposed<hgeFont>::Buffer(), c.wrapped);
    // Empty text draws no quad whose position could be checked; only the buffer is compared.
    if (*c.text) {
        ASSERT_FALSE(m_kit.quads.empty());
        EXPECT_FLOAT_EQ(m_kit.quads[0].v[0].y, 100 - 10.0f * c.lines);
    }
}

// A line may fill the box exactly: "ab cd" is five characters of 5, just 25. A break replaces the
// blank with a line feed, so the text keeps its length. In the case counted as 3 lines the buffer
// holds two, and the text starts at 70 instead of 80.
INSTANTIATE_TEST_SUITE_P(Table, FontWrap,
                         testing::Values(WrapCase{"Fits", "ab cd", 25, "ab cd", 1},
                                         WrapCase{"BreaksAtTheBlankBefore", "ab cd ef", 25, "ab cd\nef", 2},
                                         WrapCase{"EveryWord", "ab cd ef", 10, "ab\ncd\nef", 3},
                                         WrapCase{"KeepsGivenLineFeeds", "ab\ncd ef", 25, "ab\ncd ef", 2},
                                         WrapCase{"SingleLongWordStaysWhole", "abcdefgh", 10, "abcdefgh", 1},
                                         // A first word too wide breaks after itself; that break is counted twice.
                                         WrapCase{"LongFirstWordBreaksAfterItself", "abcdefgh ij", 10, "abcdefgh\nij",
                                                  3},
                                         WrapCase{"Empty", "", 10, "", 1}),
                         [](const testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST_F(FontTest, PrintfbAlignsInTheBox)
{
    auto font = Make(Description());
    font->printfb(10, 20, 100, 50, HGETEXT_RIGHT | HGETEXT_MIDDLE, "ab");
    ASSERT_EQ(m_kit.quads.size(), 2u);
    // The right edge of the box is 10 + 100 = 110, and the text is 10 wide.
    EXPECT_FLOAT_EQ(m_kit.quads[0].v[0].x, 110 - 10);
    EXPECT_FLOAT_EQ(m_kit.quads[0].v[0].y, 20 + 20); // trunc((50 - 10) / 2)
    m_kit.quads.clear();
    // The odd width shows the truncation: half of 101 counts as 50, and half of the text, 5, is
    // taken off that.
    font->printfb(10, 20, 101, 50, HGETEXT_CENTER, "ab");
    EXPECT_FLOAT_EQ(m_kit.quads[0].v[0].x, 10 + 50 - 5);
    EXPECT_FLOAT_EQ(m_kit.quads[0].v[0].y, 20);
}

TEST_F(FontTest, ColourZAndBlendReachEveryLetter)
{
    auto font = Make(Description());
    font->SetColor(0x80112233);
    font->SetZ(0.25f);
    font->SetBlendMode(BLEND_COLORADD);
    font->Render(0, 0, HGETEXT_LEFT, "Az");
    for (const hgeQuad& q : m_kit.quads) {
        // Colour and depth are read from different corners, so setting just the first corner would
        // not pass.
        EXPECT_EQ(q.v[3].col, 0x80112233u);
        EXPECT_FLOAT_EQ(q.v[1].z, 0.25f);
        EXPECT_EQ(q.blend, BLEND_COLORADD);
    }
}

// Markup: what is drawn, in which colours, and what stripping leaves.
struct MarkupCase
{
    const char* name;
    const char* text;
    const char* drawn;
    // One colour per drawn letter, blanks included. An empty list leaves the colours unchecked.
    std::vector<DWORD> colours;
};

class FontMarkup : public FontTest, public testing::WithParamInterface<MarkupCase>
{
};

TEST_P(FontMarkup, RenderAndStripAgree)
{
    const MarkupCase& c = GetParam();
    auto font = Make<CFormat_hgeFont>(Description());
    // The half alpha tells the two parts of a colour apart: markup replaces red, green and blue,
    // and the alpha stays that of the font, 0x80 in all the expected values.
    font->SetColor(0x80FFFFFF);
    font->Render(0, 0, HGETEXT_LEFT, c.text);
    std::vector<DWORD> colours;
    // The colours are collected before Drawn, which empties the list of quads.
    for (const hgeQuad& q : m_kit.quads)
        colours.push_back(q.v[0].col);
    EXPECT_EQ(Drawn(), c.drawn);
    if (!c.colours.empty()) {
        EXPECT_EQ(colours, c.colours);
    }
    char* stripped = font->StripFormatting(c.text);
    std::string plain = stripped;
    // StripFormatting hands over an array made for the caller, who must release it with delete[].
    delete[] stripped;
    // Stripping keeps line feeds, but rendering draws no quad for them, so they are removed before
    // the two results are compared.
    plain.erase(std::remove(plain.begin(), plain.end(), '\n'), plain.end());
    EXPECT_EQ(plain, c.drawn);
}

constexpr DWORD kW = 0x80FFFFFF, kR = 0x80FF0000;
// The decimal and hex forms name the same colour: 80 beside ff is read as hex and gives 128. Parts
// are clamped after reading, so 300 and hex 1ff become 255 and -5 becomes 0. Markup that is
// malformed or never closed is drawn as plain text, and stripping must leave the same characters.
INSTANTIATE_TEST_SUITE_P(
    Table, FontMarkup,
    testing::Values(MarkupCase{"RedThenPlain", "^1Red^0 plain", "Red plain", {kR, kR, kR, kW, kW, kW, kW, kW, kW}},
                    MarkupCase{"Palette",
                               "^2a^3b^4c^5d^6e^7f^8g",
                               "abcdefg",
                               {0x8000FF00, 0x80FFFF00, 0x800000FF, 0x8000FFFF, 0x80FF00FF, 0x80FFFFFF, 0x80000000}},
                    MarkupCase{"DecimalForm", "^[color:RGB:0, 128, 255]x", "x", {0x800080FF}},
                    MarkupCase{"HexForm", "^[color:RGB:0, 80, ff]x", "x", {0x800080FF}},
                    MarkupCase{"PartsClampedTo255", "^[color:RGB:300, -5, 128]x", "x", {0x80FF0080}},
                    MarkupCase{"HexPartsClamped", "^[color:RGB:1ff, 0, 0]x", "x", {0x80FF0000}},
                    MarkupCase{"OtherCharacterDropsTheCaret", "^9", "9", {kW}},
                    MarkupCase{"CaretCaret", "^^1", "^1", {kW, kW}},
                    MarkupCase{"WrongBracket", "^[wrong]", "^[wrong]", {}},
                    MarkupCase{"UnclosedForm", "^[color:RGB:1, 2, 3", "^[color:RGB:1, 2, 3", {}},
                    MarkupCase{"CaretAtTheEndEnds", "ab^", "ab", {kW, kW}},
                    MarkupCase{"ColourKeepsAcrossLines", "^1a\nb^0c", "abc", {kR, kR, kW}}),
    [](const testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });

TEST_F(FontTest, MarkupIsNotMeasuredForWidthOrAlignment)
{
    auto font = Make<CFormat_hgeFont>(Description());
    // Three letters of 5 remain once the markup is taken out.
    EXPECT_FLOAT_EQ(font->GetStringWidth("^1ab^[color:RGB:1, 2, 3]c"), 15);
    font->Render(100, 0, HGETEXT_RIGHT, "^1ab\n^[color:RGB:1, 2, 3]c");
    ASSERT_EQ(m_kit.quads.size(), 3u);
    // The first line measures 10 and the last 5, so they start at 90 and 95; counting the markup
    // would move them further left.
    EXPECT_FLOAT_EQ(m_kit.quads[0].v[0].x, 90);
    EXPECT_FLOAT_EQ(m_kit.quads[2].v[0].x, 95);
    m_kit.quads.clear();
    font->Render(100, 0, HGETEXT_CENTER, "^2abcd");
    EXPECT_FLOAT_EQ(m_kit.quads[0].v[0].x, 90);
    // Word wrap measures through the same width: markup takes no room in the box.
    font->printfb(0, 0, 10, 100, HGETEXT_LEFT, "^1a^1b ^2c");
    // "ab" fills the box of 10 exactly and "c" goes to the next line. The buffer still holds the
    // markup, which is needed later when the text is drawn.
    EXPECT_STREQ(Exposed<CFormat_hgeFont>::Buffer(), "^1a^1b\n^2c");
}
