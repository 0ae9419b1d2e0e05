/*
 * Checks the conversion between Windows code pages and Unicode in both directions. The upper 128
 * bytes are compared with iconv, the whole 16-bit character range is sent through a round trip,
 * and a table of texts covers dropped characters and malformed UTF-8. The checks rely on two
 * marks: ToUnicode gives 0 for an undefined byte, and FromUnicode gives a negative number for a
 * character without a byte.
 */
#include "Kit/CodePage.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

namespace {

// The C library's converter stands as the reference for the Windows pages.
bool DecodeWithIconv(int page, unsigned char byte, std::string* utf8)
{
    std::string name = "CP" + std::to_string(page);
    iconv_t converter = iconv_open("UTF-8", name.c_str());
    // To the caller a missing converter looks like an undefined byte. The test still notices, as
    // its count of defined bytes then comes to 0.
    if (converter == iconv_t(-1))
        return false;
    char in[1] = {char(byte)};
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof(out);
    // iconv lowers outLeft by what it writes, so the text length is 8 minus the rest. An undefined
    // byte makes the call fail.
    bool ok = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) && inLeft == 0;
    iconv_close(converter);
    if (ok)
        utf8->assign(out, sizeof(out) - outLeft);
    return ok;
}

// Handles sequences of one to three bytes, enough up to U+FFFF, and needs non-empty, well-formed
// input. For E2 82 AC it joins 0x2, 0x02 and 0x2C into 0x20AC.
char32_t FirstCodePoint(const std::string& utf8)
{
    unsigned char lead = static_cast<unsigned char>(utf8[0]);
    if (lead < 0x80)
        return lead;
    if ((lead & 0xE0) == 0xC0)
        return char32_t(lead & 0x1F) << 6 | (utf8[1] & 0x3F);
    return char32_t(lead & 0x0F) << 12 | char32_t(utf8[1] & 0x3F) << 6 | (utf8[2] & 0x3F);
}

CodePage Page(int number)
{
    CodePage page;
    // EXPECT and not ASSERT, since an ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(page.Select(number));
    return page;
}

const int kPages[] = {1250, 1251, 1252};

} // namespace

TEST(CodePageTest, HighHalfMatchesTheReferenceConverter)
{
    for (int number : kPages) {
        CodePage page = Page(number);
        int defined = 0;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            std::string utf8;
            if (DecodeWithIconv(number, static_cast<unsigned char>(byte), &utf8)) {
                ++defined;
                EXPECT_EQ(page.ToUnicode(static_cast<unsigned char>(byte)), FirstCodePoint(utf8))
                    << number << " byte " << byte;
                EXPECT_EQ(page.FromUtf8(utf8), std::string(1, char(byte))) << number << " byte " << byte;
            } else {
                EXPECT_EQ(page.ToUnicode(static_cast<unsigned char>(byte)), 0u) << number << " byte " << byte;
            }
        }
        // Windows leaves a handful undefined: five in 1250 and 1252, one in 1251.
        EXPECT_EQ(defined, number == 1251 ? 127 : 123) << number;
    }
}

TEST(CodePageTest, EachCharacterHasAtMostOneByteAndRoundTrips)
{
    for (int number : kPages) {
        CodePage page = Page(number);
        int mapped = 0;
        for (char32_t character = 0; character <= 0xFFFF; ++character) {
            int byte = page.FromUnicode(character);
            if (byte < 0)
                continue;
            ++mapped;
            ASSERT_LE(byte, 0xFF);
            // Also proves that no two characters share a byte: the byte leads back to one
            // character, so the other would fail here.
            ASSERT_EQ(page.ToUnicode(static_cast<unsigned char>(byte)), character) << number;
        }
        // The 128 ASCII characters, with 0 among them, plus the defined upper bytes: 128 + 127 =
        // 255 and 128 + 123 = 251.
        EXPECT_EQ(mapped, number == 1251 ? 255 : 251) << number;
        EXPECT_EQ(page.FromUnicode(0x1F600), -1);
    }
}

struct TextCase
{
    const char* name;
    int page;
    const char* utf8;
    std::string bytes;
};

// Some literals are split because a hex escape takes in every hex digit after it: "\x80" joined to
// "a" would be read as one escape, 80A.
const TextCase kTextCases[] = {
    {"AsciiUnchanged", 1252, "Hello, World ~!", "Hello, World ~!"},
    {"EuroWestern", 1252, "\u20AC", "\x80"},
    {"EuropeanLetters", 1252, "\u00E4\u00E5\u00F6\u00C4\u00C5\u00D6", "\xE4\xE5\xF6\xC4\xC5\xD6"},
    {"ZcaronWestern", 1252, "\u017D\u00FF\u00F1", "\x8E\xFF\xF1"},
    {"CzechTitle", 1250, "Sb\u011Bratelsk\u00E9",
     "Sb\xEC"
     "ratelsk\xE9"},
    {"PolishL", 1250, "\u0141\u0142\u0151", "\xA3\xB3\xF5"},
    {"EuroCentral", 1250, "\u20AC", "\x80"},
    {"CyrillicEnds", 1251, "\u0410\u044F", "\xC0\xFF"},
    {"CyrillicYo", 1251, "\u0401\u0451\u0439", "\xA8\xB8\xE9"},
    {"EuroCyrillic", 1251, "\u20AC", "\x88"},
    // Characters the page has no byte for are dropped, the rest kept.
    {"CyrillicInWestern", 1252, "a\u042Fb", "ab"},
    {"UmlautInCyrillic", 1251, "\u00E4x", "x"},
    {"TildeNInCentral", 1250, "\u00F1\u00FF!", "!"},
    {"EmojiEverywhere", 1252, "x\U0001F600y", "xy"},
    {"CjkInCyrillic", 1251, "\u65E5\u0416", "\xC6"},
    // Malformed UTF-8 is skipped without eating the next character.
    {"CutShort", 1252, "a\xC3", "a"},
    {"CutShortThenAscii", 1252, "\xE2\x82z", "z"},
    {"StrayContinuation", 1252,
     "\x80"
     "a",
     "a"},
    {"Overlong", 1252,
     "\xC0\xAF"
     "b",
     "b"},
    {"Surrogate", 1252,
     "\xED\xA0\x80"
     "c",
     "c"},
    {"BeyondUnicode", 1252,
     "\xF4\x90\x80\x80"
     "d",
     "d"},
};

TEST(CodePageTest, Utf8TextInEachPage)
{
    for (const TextCase& c : kTextCases)
        EXPECT_EQ(Page(c.page).FromUtf8(c.utf8), c.bytes) << c.name;
}

TEST(CodePageTest, OnlyTheThreePagesCanBeSelected)
{
    CodePage page;
    EXPECT_EQ(page.Number(), 1252);
    // A refused page leaves the one selected before in force, first the default 1252 and later
    // 1251.
    EXPECT_FALSE(page.Select(437));
    EXPECT_FALSE(page.Select(0));
    EXPECT_EQ(page.Number(), 1252);
    EXPECT_TRUE(page.Select(1251));
    EXPECT_FALSE(page.Select(65001));
    EXPECT_EQ(page.Number(), 1251);
    // Shows that the mapping changed along with the number: 1252 has no byte for this letter and
    // would drop it.
    EXPECT_EQ(page.FromUtf8("\u044F"), "\xFF");
}
