/*
 * Checks both directions of the key map: from an SDL scancode plus the Num Lock state to a Windows
 * key code, and from that code to a readable name. A table of scancodes drives one parameterised
 * test, so its rows pass or fail separately. A second list, of the kit's keyboard codes, is
 * compared with a sweep over the whole scancode range, which catches a code that no key produces
 * or that has no name. The remaining tests pin key rows, exact name texts and the "?" given for
 * undefined codes.
 */
#include "Kit/KeyMap.h"

#include "Kit/KeyCodes.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <set>
#include <string>

namespace {

// One row of the scancode table: the inputs of a ToVirtualKey call and the code it must return.
struct ScancodeCase
{
    // Becomes the last part of the generated test's name, so it has to be unique and made of
    // letters and digits, or GoogleTest rejects the suite.
    const char* name;
    SDL_Scancode scancode;
    bool numLock;
    // 0 stands for a scancode that has no code.
    int key;
};

// Rows with a plain number check the code itself, while rows with an HGEK_ constant follow
// whatever the header defines. Left and right Shift, Ctrl and Alt each fold into one code (16, 17,
// 18), but the two Windows keys stay apart as 91 and 92. The OutOfRange row passes a value past
// SDL's last scancode, so the lookup has to check its bounds before it indexes anything.
const ScancodeCase kScancodeCases[] = {
    {"ConsoleKeyLeftOfOne", SDL_SCANCODE_GRAVE, true, 192},
    {"Return", SDL_SCANCODE_RETURN, true, HGEK_ENTER},
    {"KeypadEnter", SDL_SCANCODE_KP_ENTER, true, HGEK_ENTER},
    {"LeftShift", SDL_SCANCODE_LSHIFT, true, 16},
    {"RightShift", SDL_SCANCODE_RSHIFT, true, 16},
    {"LeftCtrl", SDL_SCANCODE_LCTRL, true, 17},
    {"RightCtrl", SDL_SCANCODE_RCTRL, true, 17},
    {"LeftAlt", SDL_SCANCODE_LALT, true, 18},
    {"RightAlt", SDL_SCANCODE_RALT, true, 18},
    {"LeftWindows", SDL_SCANCODE_LGUI, true, 91},
    {"RightWindows", SDL_SCANCODE_RGUI, true, 92},
    {"Applications", SDL_SCANCODE_APPLICATION, true, 93},
    {"Escape", SDL_SCANCODE_ESCAPE, true, 27},
    {"Backspace", SDL_SCANCODE_BACKSPACE, true, 8},
    {"Tab", SDL_SCANCODE_TAB, true, 9},
    {"Space", SDL_SCANCODE_SPACE, true, 32},
    {"Pause", SDL_SCANCODE_PAUSE, true, 19},
    {"CapsLock", SDL_SCANCODE_CAPSLOCK, true, 20},
    {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR, true, 144},
    {"ScrollLock", SDL_SCANCODE_SCROLLLOCK, true, 145},
    {"PageUp", SDL_SCANCODE_PAGEUP, true, 33},
    {"PageDown", SDL_SCANCODE_PAGEDOWN, true, 34},
    {"End", SDL_SCANCODE_END, true, 35},
    {"Home", SDL_SCANCODE_HOME, true, 36},
    {"Left", SDL_SCANCODE_LEFT, true, 37},
    {"Up", SDL_SCANCODE_UP, true, 38},
    {"Right", SDL_SCANCODE_RIGHT, true, 39},
    {"Down", SDL_SCANCODE_DOWN, true, 40},
    {"Insert", SDL_SCANCODE_INSERT, true, 45},
    {"Delete", SDL_SCANCODE_DELETE, true, 46},
    {"Digit0", SDL_SCANCODE_0, true, 48},
    {"Digit1", SDL_SCANCODE_1, true, 49},
    {"Digit9", SDL_SCANCODE_9, true, 57},
    {"LetterA", SDL_SCANCODE_A, true, 65},
    {"LetterV", SDL_SCANCODE_V, true, 86},
    {"LetterZ", SDL_SCANCODE_Z, true, 90},
    {"Semicolon", SDL_SCANCODE_SEMICOLON, true, 186},
    {"Equals", SDL_SCANCODE_EQUALS, true, 187},
    {"Comma", SDL_SCANCODE_COMMA, true, 188},
    {"Minus", SDL_SCANCODE_MINUS, true, 189},
    {"Period", SDL_SCANCODE_PERIOD, true, 190},
    {"Slash", SDL_SCANCODE_SLASH, true, 191},
    {"LeftBracket", SDL_SCANCODE_LEFTBRACKET, true, 219},
    {"Backslash", SDL_SCANCODE_BACKSLASH, true, 220},
    {"RightBracket", SDL_SCANCODE_RIGHTBRACKET, true, 221},
    {"Apostrophe", SDL_SCANCODE_APOSTROPHE, true, 222},
    {"Keypad0", SDL_SCANCODE_KP_0, true, 96},
    {"Keypad9", SDL_SCANCODE_KP_9, true, 105},
    {"KeypadMultiply", SDL_SCANCODE_KP_MULTIPLY, true, 106},
    {"KeypadAdd", SDL_SCANCODE_KP_PLUS, true, 107},
    {"KeypadSubtract", SDL_SCANCODE_KP_MINUS, true, 109},
    {"KeypadDecimal", SDL_SCANCODE_KP_PERIOD, true, 110},
    {"KeypadDivide", SDL_SCANCODE_KP_DIVIDE, true, 111},
    {"F1", SDL_SCANCODE_F1, true, 112},
    {"F12", SDL_SCANCODE_F12, true, 123},
    // Num Lock off: the keypad navigates, as on Windows.
    {"Keypad7NumLockOff", SDL_SCANCODE_KP_7, false, HGEK_HOME},
    {"Keypad0NumLockOff", SDL_SCANCODE_KP_0, false, HGEK_INSERT},
    {"Keypad8NumLockOff", SDL_SCANCODE_KP_8, false, HGEK_UP},
    {"KeypadDecimalNumLockOff", SDL_SCANCODE_KP_PERIOD, false, HGEK_DELETE},
    {"KeypadDivideNumLockOff", SDL_SCANCODE_KP_DIVIDE, false, HGEK_DIVIDE},
    {"KeypadEnterNumLockOff", SDL_SCANCODE_KP_ENTER, false, HGEK_ENTER},
    // No code for these.
    {"Unknown", SDL_SCANCODE_UNKNOWN, true, 0},
    {"VolumeUp", SDL_SCANCODE_VOLUMEUP, true, 0},
    {"OutOfRange", SDL_Scancode(SDL_NUM_SCANCODES + 5), true, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScancodeCase. Without it a failure would print the row as raw bytes.
void PrintTo(const ScancodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScancodeTest : public ::testing::TestWithParam<ScancodeCase>
{
};

TEST_P(ScancodeTest, GivesTheWindowsCode)
{
    const ScancodeCase& c = GetParam();
    EXPECT_EQ(KeyMap::ToVirtualKey(c.scancode, c.numLock), c.key);
}

// The lambda names each test after its row instead of its index, so inserting a row does not
// rename the others.
INSTANTIATE_TEST_SUITE_P(KeyMap, ScancodeTest, ::testing::ValuesIn(kScancodeCases),
                         [](const ::testing::TestParamInfo<ScancodeCase>& info) { return info.param.name; });

// Every keyboard code the kit documents, with the name it reports.
const int kKitKeyboardCodes[] = {
    HGEK_ESCAPE,     HGEK_BACKSPACE, HGEK_TAB,      HGEK_ENTER,    HGEK_SPACE,     HGEK_SHIFT,      HGEK_CTRL,
    HGEK_ALT,        HGEK_LWIN,      HGEK_RWIN,     HGEK_APPS,     HGEK_PAUSE,     HGEK_CAPSLOCK,   HGEK_NUMLOCK,
    HGEK_SCROLLLOCK, HGEK_PGUP,      HGEK_PGDN,     HGEK_HOME,     HGEK_END,       HGEK_INSERT,     HGEK_DELETE,
    HGEK_LEFT,       HGEK_UP,        HGEK_RIGHT,    HGEK_DOWN,     HGEK_0,         HGEK_1,          HGEK_2,
    HGEK_3,          HGEK_4,         HGEK_5,        HGEK_6,        HGEK_7,         HGEK_8,          HGEK_9,
    HGEK_A,          HGEK_B,         HGEK_C,        HGEK_D,        HGEK_E,         HGEK_F,          HGEK_G,
    HGEK_H,          HGEK_I,         HGEK_J,        HGEK_K,        HGEK_L,         HGEK_M,          HGEK_N,
    HGEK_O,          HGEK_P,         HGEK_Q,        HGEK_R,        HGEK_S,         HGEK_T,          HGEK_U,
    HGEK_V,          HGEK_W,         HGEK_X,        HGEK_Y,        HGEK_Z,         HGEK_GRAVE,      HGEK_MINUS,
    HGEK_EQUALS,     HGEK_BACKSLASH, HGEK_LBRACKET, HGEK_RBRACKET, HGEK_SEMICOLON, HGEK_APOSTROPHE, HGEK_COMMA,
    HGEK_PERIOD,     HGEK_SLASH,     HGEK_NUMPAD0,  HGEK_NUMPAD1,  HGEK_NUMPAD2,   HGEK_NUMPAD3,    HGEK_NUMPAD4,
    HGEK_NUMPAD5,    HGEK_NUMPAD6,   HGEK_NUMPAD7,  HGEK_NUMPAD8,  HGEK_NUMPAD9,   HGEK_MULTIPLY,   HGEK_DIVIDE,
    HGEK_ADD,        HGEK_SUBTRACT,  HGEK_DECIMAL,  HGEK_F1,       HGEK_F2,        HGEK_F3,         HGEK_F4,
    HGEK_F5,         HGEK_F6,        HGEK_F7,       HGEK_F8,       HGEK_F9,        HGEK_F10,        HGEK_F11,
    HGEK_F12,
};

} // namespace

// The table above samples only a few keys of each row; this test walks whole rows, relying on SDL
// numbering them consecutively.
TEST(KeyMapTest, RowsOfKeysRunInCodeOrder)
{
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(KeyMap::ToVirtualKey(SDL_Scancode(SDL_SCANCODE_A + i)), 'A' + i) << char('A' + i);
    // SDL orders the digit row 1..9, 0.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(KeyMap::ToVirtualKey(SDL_Scancode(SDL_SCANCODE_1 + i)), '1' + i) << i + 1;
    // F1 to F12 are consecutive in both numberings, so the same offset applies to each side: i =
    // 11 pairs SDL_SCANCODE_F12 with HGEK_F1 + 11, which is 123.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(KeyMap::ToVirtualKey(SDL_Scancode(SDL_SCANCODE_F1 + i)), HGEK_F1 + i) << "F" << i + 1;
    // SDL puts keypad 0 after keypad 9, while the kit's codes start at 0. The (i + 9) % 10 turns
    // the order round: i = 0 gives offset 9, which is KP_0, and i = 1 gives offset 0, which is
    // KP_1. No Num Lock argument is passed, so the default has to yield digits.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(KeyMap::ToVirtualKey(SDL_Scancode(SDL_SCANCODE_KP_1 + (i + 9) % 10)), HGEK_NUMPAD0 + i) << i;
}

// Inverts the mapping by brute force: it collects the result for each scancode, then looks up each
// listed code in that set.
TEST(KeyMapTest, EveryKitKeyHasAPhysicalKey)
{
    std::set<int> reachable;
    // Num Lock is held on because with it off the keypad gives navigation codes, such as Home for
    // keypad 7, and the NUMPAD codes would be missing.
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
        reachable.insert(KeyMap::ToVirtualKey(SDL_Scancode(scancode), true));
    for (int key : kKitKeyboardCodes)
        EXPECT_TRUE(reachable.count(key)) << KeyMap::KeyName(key) << " (" << key << ")";
}

TEST(KeyMapTest, EveryKitCodeHasItsOwnName)
{
    // Holds std::string copies, so two names clash when their text is equal, even if they are
    // stored at different addresses.
    std::set<std::string> names;
    for (int key : kKitKeyboardCodes) {
        std::string name = KeyMap::KeyName(key);
        EXPECT_NE(name, "?") << key;
        // insert().second is false when the name is already in the set, which is how a duplicate
        // shows up.
        EXPECT_TRUE(names.insert(name).second) << "name used twice: " << name;
    }
    // The mouse buttons are not in the keyboard list. Adding them to the same set also catches a
    // button that shares its name with a key.
    for (int button : {HGEK_LBUTTON, HGEK_RBUTTON, HGEK_MBUTTON})
        EXPECT_TRUE(names.insert(KeyMap::KeyName(button)).second) << button;
    // Every code a physical key can give is named too.
    for (int scancode = 1; scancode < SDL_NUM_SCANCODES; ++scancode) {
        // Both states are needed, as a keypad key can give a different code in each.
        for (bool numLock : {true, false}) {
            int key = KeyMap::ToVirtualKey(SDL_Scancode(scancode), numLock);
            // 0 means the scancode has no code, and its name is rightly "?", so it is left out.
            if (key != 0) {
                // KeyName's result is compared as text here; EXPECT_NE on two character pointers
                // would compare addresses.
                EXPECT_STRNE(KeyMap::KeyName(key), "?") << "scancode " << scancode;
            }
        }
    }
}

// The uniqueness test accepts any distinct texts, so the exact wording is pinned here for a sample
// of keys.
TEST(KeyMapTest, NamesOfSomeKeys)
{
    EXPECT_STREQ(KeyMap::KeyName(HGEK_LBUTTON), "Left Mouse Button");
    EXPECT_STREQ(KeyMap::KeyName(HGEK_RBUTTON), "Right Mouse Button");
    EXPECT_STREQ(KeyMap::KeyName(HGEK_MBUTTON), "Middle Mouse Button");
    EXPECT_STREQ(KeyMap::KeyName(HGEK_ENTER), "Enter");
    EXPECT_STREQ(KeyMap::KeyName(HGEK_A), "A");
    EXPECT_STREQ(KeyMap::KeyName(HGEK_0), "0");
    EXPECT_STREQ(KeyMap::KeyName(HGEK_F9), "F9");
    EXPECT_STREQ(KeyMap::KeyName(HGEK_F12), "F12");
    EXPECT_STREQ(KeyMap::KeyName(HGEK_NUMPAD3), "NumPad 3");
}

TEST(KeyMapTest, UndefinedCodesAreQuestionMarks)
{
    // The last four values lie outside 0 to 255, so a table lookup must reject negative and
    // oversized codes before using them as an index.
    for (int key : {0, 3, 7, 0x0A, 0x88, 0xFF, -1, 256, INT_MAX, INT_MIN})
        EXPECT_STREQ(KeyMap::KeyName(key), "?") << key;
}
