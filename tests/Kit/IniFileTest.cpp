/*
 * Runs IniFile against real files in a temporary folder. The fixture names app.ini without
 * creating it, so a test that writes nothing first works on a missing file. Tables of cases drive
 * the string reads, the number reads and the edits, and an edit is judged by the whole text of the
 * file afterwards, so damage to untouched lines shows too. One IniFile serves all the cases of a
 * table while the file changes under it, so a read must return what is on disk now and not values
 * kept from an earlier case.
 */
#include "Kit/IniFile.h"

#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    void SetUp() override { m_ini.SetFileName(m_dir / "app.ini"); }
    void WriteIni(const std::string& content) { m_dir.Write("app.ini", content); }
    std::string ReadIni() const { return TempDir::Read(m_dir / "app.ini"); }

    // Declared before m_ini, so it is destroyed after it and the folder outlives the object that
    // points into it.
    TempDir m_dir;
    IniFile m_ini;
};

// Names differ in case and padding on purpose. "[system]" near the end counts as a second
// "[System]", so Late must stay out of reach: a lookup stops at the first section of that name.
const char kSample[] = "; settings written by hand\r\n"
                       "[System]\r\n"
                       "  Windowed =  1  \r\n"
                       "Title=\"  Quoted Title  \"\r\n"
                       "Single='x'\r\n"
                       "Mismatched='x\"\r\n"
                       "Empty=\r\n"
                       "Equation=a=b\r\n"
                       "NoEquals\r\n"
                       ";Commented=5\r\n"
                       "Dup=first\r\n"
                       "dup=second\r\n"
                       "\r\n"
                       "[ Sound ]\r\n"
                       "Volume=75\r\n"
                       "[system]\r\n"
                       "Late=in a second section of the same name\r\n";

struct GetStringCase
{
    const char* name;
    const char* section;
    const char* key;
    // "default" is the fallback the test passes in, so here it means the key must not be found. An
    // empty string means found but empty, as for Empty.
    const char* expected;
};

// Title shows the order of the steps: blanks around the value are trimmed first and the quotes
// removed after, so the blanks inside the quotes survive.
const GetStringCase kGetStringCases[] = {
    {"TrimmedKeyAndValue", "System", "Windowed", "1"},
    {"SectionAndKeyIgnoreCase", "SYSTEM", "windowED", "1"},
    {"DoubleQuotesStripped", "System", "Title", "  Quoted Title  "},
    {"SingleQuotesStripped", "System", "Single", "x"},
    {"MismatchedQuotesKept", "System", "Mismatched", "'x\""},
    {"EmptyValueIsEmpty", "System", "Empty", ""},
    {"ValueKeepsLaterEquals", "System", "Equation", "a=b"},
    {"LineWithoutEqualsIsNoKey", "System", "NoEquals", "default"},
    {"CommentIsNoKey", "System", ";Commented", "default"},
    {"FirstOfDuplicateKeys", "System", "DUP", "first"},
    {"SectionNameTrimmed", "sound", "Volume", "75"},
    {"OnlyFirstOfDuplicateSections", "System", "Late", "default"},
    {"KeyOfAnotherSection", "System", "Volume", "default"},
    {"MissingSection", "Video", "Windowed", "default"},
};

TEST_F(IniFileTest, GetStringFollowsProfileRules)
{
    WriteIni(kSample);
    for (const GetStringCase& c : kGetStringCases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(m_ini.GetString(c.section, c.key, "default"), c.expected);
    }
}

TEST_F(IniFileTest, ReadsLfFileWithByteOrderMark)
{
    // The mark must be skipped, or the first line would not begin with '[' and section A would be
    // lost. The escape \xBF ends only because '[' is no hex digit; a letter from A to F there
    // would be taken into it.
    WriteIni("\xEF\xBB\xBF[A]\nk=v\n");
    EXPECT_STREQ(m_ini.GetString("a", "K", "d"), "v");
}

TEST_F(IniFileTest, MissingFileOrNoFileNameGivesDefaults)
{
    EXPECT_STREQ(m_ini.GetString("System", "Windowed", "d"), "d");
    EXPECT_EQ(m_ini.GetInt("System", "Windowed", 7), 7);
    EXPECT_FLOAT_EQ(m_ini.GetFloat("System", "Windowed", 2.5f), 2.5f);

    // Without a file name the set value has nowhere to go. Reading back 3 and not 1 shows that it
    // isn't held in memory either.
    IniFile unnamed;
    unnamed.SetInt("System", "Windowed", 1);
    EXPECT_EQ(unnamed.GetInt("System", "Windowed", 3), 3);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "app.ini"));
}

TEST_F(IniFileTest, FolderInPlaceOfTheFileGivesDefaults)
{
    // On Linux a folder can be opened for reading and only the read itself fails, so a successful
    // open does not prove there is a file.
    std::filesystem::create_directory(m_dir / "app.ini");
    EXPECT_STREQ(m_ini.GetString("System", "Windowed", "d"), "d");
    EXPECT_EQ(m_ini.GetInt("System", "Windowed", 7), 7);
    m_ini.SetInt("System", "Windowed", 1); // not written, and no throw
    EXPECT_EQ(m_ini.GetInt("System", "Windowed", 3), 3);
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "app.ini"));
}

struct NumberCase
{
    const char* name;
    const char* value;
    int expectedInt;
    float expectedFloat;
};

// The integer stops at the first character that can't continue it, so "-2.5e2" gives -2 while the
// float reads the exponent and gives -250. Text without a number gives 0, but an empty value gives
// the default. "0x10" must give 0 as a float too, where strtod would read 16.
const NumberCase kNumberCases[] = {
    {"Plain", "12", 12, 12.0f},
    {"SignedAndPadded", "  -7  ", -7, -7.0f},
    {"PlusSign", "+3", 3, 3.0f},
    {"LeadingNumberOfText", "12.75abc", 12, 12.75f},
    {"NotANumber", "abc", 0, 0.0f},
    {"EmptyValueGivesDefault", "", -1, -1.5f},
    {"HexIsNotRead", "0x10", 0, 0.0f},
    {"Exponent", "-2.5e2", -2, -250.0f},
    {"ExponentWithoutDigits", "1e", 1, 1.0f},
    {"FractionOnly", ".5", 0, 0.5f},
    {"QuotedNumber", "\"5\"", 5, 5.0f},
    {"IntOverflowClamps", "99999999999", INT_MAX, 99999999999.0f},
    {"NegativeOverflowClamps", "-99999999999", INT_MIN, -99999999999.0f},
};

TEST_F(IniFileTest, GetIntAndGetFloatReadLikeAtoiAndAtof)
{
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(c.name);
        WriteIni(std::string("[N]\r\nv=") + c.value + "\r\n");
        EXPECT_EQ(m_ini.GetInt("N", "v", -1), c.expectedInt);
        EXPECT_FLOAT_EQ(m_ini.GetFloat("N", "v", -1.5f), c.expectedFloat);
    }
}

struct SetCase
{
    const char* name;
    const char* before; // null: no file
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(IniFile&);
    const char* after;
};

const char kSettings[] = "; settings\r\n"
                         "[System]\r\n"
                         "windowed = 0\r\n"
                         "Full=1\r\n"
                         "\r\n"
                         "[Sound]\r\n"
                         "Volume=5\r\n";

// A replaced line loses the blanks around its '=': "windowed = 0" becomes "windowed=1". A new key
// goes above the blank line that closes its section, and a last line without an end, "k=1", gets
// one before "[B]" follows. Removing Sound leaves the blank line above it, which belongs to
// System.
const SetCase kSetCases[] = {
    {"CreatesFileSectionAndKey", nullptr, [](IniFile& f) { f.SetInt("SYSTEM", "Windowed", 1); },
     "[SYSTEM]\r\nWindowed=1\r\n"},
    {"ReplacesInPlaceKeepingKeySpelling", kSettings, [](IniFile& f) { f.SetInt("SYSTEM", "WINDOWED", 1); },
     "; settings\r\n[System]\r\nwindowed=1\r\nFull=1\r\n\r\n[Sound]\r\nVolume=5\r\n"},
    {"AddsKeyAtEndOfItsSection", kSettings, [](IniFile& f) { f.SetString("system", "Title", "Demo"); },
     "; settings\r\n[System]\r\nwindowed = 0\r\nFull=1\r\nTitle=Demo\r\n\r\n[Sound]\r\nVolume=5\r\n"},
    {"AddsSectionAtEnd", "[A]\r\nk=1", [](IniFile& f) { f.SetString("B", "k", "2"); }, "[A]\r\nk=1\r\n[B]\r\nk=2\r\n"},
    {"KeepsLfLineEnds", "[A]\nk=1\n", [](IniFile& f) { f.SetInt("a", "K", 2); }, "[A]\nk=2\n"},
    {"WritesFloatAsPercentF", "[A]\r\n", [](IniFile& f) { f.SetFloat("A", "v", 0.5f); }, "[A]\r\nv=0.500000\r\n"},
    {"WritesNegativeInt", nullptr, [](IniFile& f) { f.SetInt("A", "v", -12); }, "[A]\r\nv=-12\r\n"},
    {"NullValueRemovesKey", kSettings, [](IniFile& f) { f.SetString("System", "FULL", nullptr); },
     "; settings\r\n[System]\r\nwindowed = 0\r\n\r\n[Sound]\r\nVolume=5\r\n"},
    {"NullNameRemovesSection", kSettings, [](IniFile& f) { f.SetString("SOUND", nullptr, nullptr); },
     "; settings\r\n[System]\r\nwindowed = 0\r\nFull=1\r\n\r\n"},
};

TEST_F(IniFileTest, SetKeepsTheRestOfTheFile)
{
    for (const SetCase& c : kSetCases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's result, so a case with a null before really starts without a
        // file. Removing a file that isn't there is no error.
        std::filesystem::remove(m_dir / "app.ini");
        if (c.before)
            WriteIni(c.before);
        c.change(m_ini);
        EXPECT_EQ(ReadIni(), c.after);
    }
}

TEST_F(IniFileTest, ValuesReadBackAsWindowsTrimsThem)
{
    m_ini.SetString("S", "padded", "  inner space  ");
    // -3.125 is exact in binary and needs three decimals, so the six that SetFloat writes lose
    // nothing.
    m_ini.SetFloat("S", "f", -3.125f);
    m_ini.SetInt("S", "i", 42);
    EXPECT_STREQ(m_ini.GetString("s", "PADDED", ""), "inner space");
    EXPECT_FLOAT_EQ(m_ini.GetFloat("s", "F", 0.0f), -3.125f);
    EXPECT_EQ(m_ini.GetInt("s", "I", 0), 42);
}

// The settings must stay in one file when the file name's case differs from the disk's.
TEST_F(IniFileTest, WritesTheFileFoundInAnotherCase)
{
    // On a disk that tells case apart, opening "app.ini" would miss this file, and a write would
    // start a second one beside it.
    m_dir.Write("App.INI", "[System]\r\nWindowed=0\r\n");
    // SetUp gave this name while the folder was still empty. Giving it again lets the other
    // spelling be found whether the search happens on naming or on use.
    m_ini.SetFileName(m_dir / "app.ini");
    m_ini.SetInt("system", "windowed", 1);
    EXPECT_EQ(TempDir::Read(m_dir / "App.INI"), "[System]\r\nWindowed=1\r\n");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "app.ini"));
    EXPECT_EQ(m_ini.GetInt("SYSTEM", "WINDOWED", 0), 1);
}

} // namespace
