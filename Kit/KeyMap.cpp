/*
 * Turns physical SDL keys into Windows virtual-key codes and gives those codes display names. The
 * constant lists hold the irregular pairs; on first use they are expanded, together with the
 * regular runs of letters, digits and function keys, into one Tables object that both lookups
 * index directly. Keypad keys that change with Num Lock stay outside that object and are searched
 * first, because one scancode there has two possible codes. Both lookups accept out-of-range
 * input, answering 0 for a key and "?" for a name.
 */
#include "Kit/KeyMap.h"

#include "Kit/KeyCodes.h"

namespace {

// Codes outside the kit's list that Windows still reports for keys of a full keyboard.
constexpr int kVkClear = 0x0C;
constexpr int kVkSnapshot = 0x2C;
constexpr int kVkF13 = 0x7C;
constexpr int kVkOem102 = 0xE2;

struct ScancodeKey
{
    SDL_Scancode scancode;
    int key;
};

// US-layout positions: the scripts test codes, not the printed characters.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_ESCAPE, HGEK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, HGEK_BACKSPACE},
    {SDL_SCANCODE_TAB, HGEK_TAB},
    {SDL_SCANCODE_RETURN, HGEK_ENTER},
    {SDL_SCANCODE_KP_ENTER, HGEK_ENTER},
    {SDL_SCANCODE_SPACE, HGEK_SPACE},
    {SDL_SCANCODE_LSHIFT, HGEK_SHIFT},
    {SDL_SCANCODE_RSHIFT, HGEK_SHIFT},
    {SDL_SCANCODE_LCTRL, HGEK_CTRL},
    {SDL_SCANCODE_RCTRL, HGEK_CTRL},
    {SDL_SCANCODE_LALT, HGEK_ALT},
    {SDL_SCANCODE_RALT, HGEK_ALT},
    {SDL_SCANCODE_LGUI, HGEK_LWIN},
    {SDL_SCANCODE_RGUI, HGEK_RWIN},
    {SDL_SCANCODE_APPLICATION, HGEK_APPS},
    {SDL_SCANCODE_PAUSE, HGEK_PAUSE},
    {SDL_SCANCODE_CAPSLOCK, HGEK_CAPSLOCK},
    {SDL_SCANCODE_NUMLOCKCLEAR, HGEK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, HGEK_SCROLLLOCK},
    {SDL_SCANCODE_PRINTSCREEN, kVkSnapshot},
    {SDL_SCANCODE_PAGEUP, HGEK_PGUP},
    {SDL_SCANCODE_PAGEDOWN, HGEK_PGDN},
    {SDL_SCANCODE_HOME, HGEK_HOME},
    {SDL_SCANCODE_END, HGEK_END},
    {SDL_SCANCODE_INSERT, HGEK_INSERT},
    {SDL_SCANCODE_DELETE, HGEK_DELETE},
    {SDL_SCANCODE_LEFT, HGEK_LEFT},
    {SDL_SCANCODE_UP, HGEK_UP},
    {SDL_SCANCODE_RIGHT, HGEK_RIGHT},
    {SDL_SCANCODE_DOWN, HGEK_DOWN},
    {SDL_SCANCODE_GRAVE, HGEK_GRAVE},
    {SDL_SCANCODE_MINUS, HGEK_MINUS},
    {SDL_SCANCODE_EQUALS, HGEK_EQUALS},
    {SDL_SCANCODE_BACKSLASH, HGEK_BACKSLASH},
    // The ISO key left of Enter sits where the US backslash is.
    {SDL_SCANCODE_NONUSHASH, HGEK_BACKSLASH},
    {SDL_SCANCODE_NONUSBACKSLASH, kVkOem102},
    {SDL_SCANCODE_LEFTBRACKET, HGEK_LBRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, HGEK_RBRACKET},
    {SDL_SCANCODE_SEMICOLON, HGEK_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, HGEK_APOSTROPHE},
    {SDL_SCANCODE_COMMA, HGEK_COMMA},
    {SDL_SCANCODE_PERIOD, HGEK_PERIOD},
    {SDL_SCANCODE_SLASH, HGEK_SLASH},
    {SDL_SCANCODE_KP_MULTIPLY, HGEK_MULTIPLY},
    {SDL_SCANCODE_KP_DIVIDE, HGEK_DIVIDE},
    {SDL_SCANCODE_KP_PLUS, HGEK_ADD},
    {SDL_SCANCODE_KP_MINUS, HGEK_SUBTRACT},
};

// Keypad keys whose code depends on Num Lock: {on, off}.
struct KeypadKey
{
    SDL_Scancode scancode;
    int numLockOn;
    int numLockOff;
};

// These scancodes are left out of kScancodeKeys, so this list is their only source of a code.
// Keypad Enter and the arithmetic keys ignore Num Lock and are listed there instead.
constexpr KeypadKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_0, HGEK_NUMPAD0, HGEK_INSERT},      {SDL_SCANCODE_KP_1, HGEK_NUMPAD1, HGEK_END},
    {SDL_SCANCODE_KP_2, HGEK_NUMPAD2, HGEK_DOWN},        {SDL_SCANCODE_KP_3, HGEK_NUMPAD3, HGEK_PGDN},
    {SDL_SCANCODE_KP_4, HGEK_NUMPAD4, HGEK_LEFT},        {SDL_SCANCODE_KP_5, HGEK_NUMPAD5, kVkClear},
    {SDL_SCANCODE_KP_6, HGEK_NUMPAD6, HGEK_RIGHT},       {SDL_SCANCODE_KP_7, HGEK_NUMPAD7, HGEK_HOME},
    {SDL_SCANCODE_KP_8, HGEK_NUMPAD8, HGEK_UP},          {SDL_SCANCODE_KP_9, HGEK_NUMPAD9, HGEK_PGUP},
    {SDL_SCANCODE_KP_PERIOD, HGEK_DECIMAL, HGEK_DELETE},
};

struct KeyNameEntry
{
    int key;
    const char* name;
};

// Letters, digits and function keys are named by rule (KeyName); these are the rest.
constexpr KeyNameEntry kKeyNames[] = {
    {HGEK_LBUTTON, "Left Mouse Button"},
    {HGEK_RBUTTON, "Right Mouse Button"},
    {HGEK_MBUTTON, "Middle Mouse Button"},
    {HGEK_BACKSPACE, "Backspace"},
    {HGEK_TAB, "Tab"},
    {kVkClear, "Clear"},
    {HGEK_ENTER, "Enter"},
    {HGEK_SHIFT, "Shift"},
    {HGEK_CTRL, "Ctrl"},
    {HGEK_ALT, "Alt"},
    {HGEK_PAUSE, "Pause"},
    {HGEK_CAPSLOCK, "Caps Lock"},
    {HGEK_ESCAPE, "Escape"},
    {HGEK_SPACE, "Space"},
    {HGEK_PGUP, "Page Up"},
    {HGEK_PGDN, "Page Down"},
    {HGEK_END, "End"},
    {HGEK_HOME, "Home"},
    {HGEK_LEFT, "Left Arrow"},
    {HGEK_UP, "Up Arrow"},
    {HGEK_RIGHT, "Right Arrow"},
    {HGEK_DOWN, "Down Arrow"},
    {kVkSnapshot, "Print Screen"},
    {HGEK_INSERT, "Insert"},
    {HGEK_DELETE, "Delete"},
    {HGEK_LWIN, "Left Win"},
    {HGEK_RWIN, "Right Win"},
    {HGEK_APPS, "Application"},
    {HGEK_NUMPAD0, "NumPad 0"},
    {HGEK_NUMPAD1, "NumPad 1"},
    {HGEK_NUMPAD2, "NumPad 2"},
    {HGEK_NUMPAD3, "NumPad 3"},
    {HGEK_NUMPAD4, "NumPad 4"},
    {HGEK_NUMPAD5, "NumPad 5"},
    {HGEK_NUMPAD6, "NumPad 6"},
    {HGEK_NUMPAD7, "NumPad 7"},
    {HGEK_NUMPAD8, "NumPad 8"},
    {HGEK_NUMPAD9, "NumPad 9"},
    {HGEK_MULTIPLY, "Multiply"},
    {HGEK_ADD, "Add"},
    {HGEK_SUBTRACT, "Subtract"},
    {HGEK_DECIMAL, "Decimal"},
    {HGEK_DIVIDE, "Divide"},
    {HGEK_NUMLOCK, "Num Lock"},
    {HGEK_SCROLLLOCK, "Scroll Lock"},
    {HGEK_SEMICOLON, "Semicolon"},
    {HGEK_EQUALS, "Equals"},
    {HGEK_COMMA, "Comma"},
    {HGEK_MINUS, "Minus"},
    {HGEK_PERIOD, "Period"},
    {HGEK_SLASH, "Slash"},
    {HGEK_GRAVE, "Grave"},
    {HGEK_LBRACKET, "Left Bracket"},
    {HGEK_BACKSLASH, "Backslash"},
    {HGEK_RBRACKET, "Right Bracket"},
    {HGEK_APOSTROPHE, "Apostrophe"},
    {kVkOem102, "Less Than"},
};

constexpr const char* kUnknownName = "?";

// Built once: a scancode-indexed array and a code-indexed array of names.
struct Tables
{
    // 0 marks a scancode with no code; InputState drops the press of such a key.
    int keyOf[SDL_NUM_SCANCODES] = {};
    const char* nameOf[256] = {};
    // One character and its terminator, which the zero initialisation supplies.
    char singleNames[256][2] = {};
    // The longest names, such as F24, take three characters and a terminator.
    char functionNames[24][4] = {};

    Tables()
    {
        for (const ScancodeKey& entry : kScancodeKeys)
            keyOf[entry.scancode] = entry.key;
        // Works because SDL numbers A to Z in one run as Windows does: SDL_SCANCODE_A + 2 gets
        // HGEK_A + 2, which is 0x43, the C key.
        for (int i = 0; i < 26; ++i)
            keyOf[SDL_SCANCODE_A + i] = HGEK_A + i;
        // SDL puts 0 after 9; Windows codes run 0..9.
        for (int i = 0; i < 9; ++i)
            keyOf[SDL_SCANCODE_1 + i] = HGEK_1 + i;
        keyOf[SDL_SCANCODE_0] = HGEK_0;
        for (int i = 0; i < 12; ++i)
            keyOf[SDL_SCANCODE_F1 + i] = HGEK_F1 + i;
        // SDL's F13 to F24 don't follow its F12, so they need a start of their own, though the
        // Windows codes run straight on from 0x7B to 0x7C.
        for (int i = 0; i < 12; ++i)
            keyOf[SDL_SCANCODE_F13 + i] = kVkF13 + i;

        // The default goes in first: the steps below overwrite only codes that have a name, and
        // the others must not stay null.
        for (const char*& name : nameOf)
            name = kUnknownName;
        for (const KeyNameEntry& entry : kKeyNames)
            nameOf[entry.key] = entry.name;
        for (int key = HGEK_0; key <= HGEK_9; ++key)
            SetSingleName(key);
        for (int key = HGEK_A; key <= HGEK_Z; ++key)
            SetSingleName(key);
        // Covers codes 0x70 to 0x87. With i = 11 the number is 12, the text becomes F, 1, 2 and
        // the untouched zero, and it is stored for 0x7B, HGEK_F12.
        for (int i = 0; i < 24; ++i) {
            char* text = functionNames[i];
            int number = i + 1;
            text[0] = 'F';
            if (number < 10) {
                text[1] = char('0' + number);
            } else {
                text[1] = char('0' + number / 10);
                text[2] = char('0' + number % 10);
            }
            nameOf[HGEK_F1 + i] = text;
        }
    }

    // Uses the code itself as the character, so it suits only codes that equal their ASCII value,
    // such as 0x41 for A.
    void SetSingleName(int key)
    {
        singleNames[key][0] = char(key);
        nameOf[key] = singleNames[key];
    }
};

const Tables& GetTables()
{
    // Built on the first call and kept until the program ends. Some names point into this object's
    // own arrays, so it is handed out by reference; a copy's pointers would still lead into the
    // original.
    static const Tables tables;
    return tables;
}

} // namespace

// The result depends on the Num Lock state passed in: keypad 7 gives 0x67 with it on and 0x24
// (Home) with it off. InputState therefore remembers the code from the press rather than asking
// again at the release.
int KeyMap::ToVirtualKey(SDL_Scancode scancode, bool numLock)
{
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES)
        return 0;
    for (const KeypadKey& entry : kKeypadKeys) {
        if (entry.scancode == scancode)
            return numLock ? entry.numLockOn : entry.numLockOff;
    }
    return GetTables().keyOf[scancode];
}

// Never returns null, and the text is not rebuilt or freed between calls, so the pointer may be
// kept. Code 0 and unlisted codes give "?".
const char* KeyMap::KeyName(int key)
{
    if (key < 0 || key > 255)
        return kUnknownName;
    return GetTables().nameOf[key];
}
