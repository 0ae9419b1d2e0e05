/*
 * Feeds made-up SDL events to InputState and checks what a game would read back: per-frame key
 * state, the event queue, typed characters, the wheel and the mouse position. Small builders at
 * the top make the events, Feed passes them in order to HandleEvent, and TakeEvents empties the
 * queue. A frame is a run of HandleEvent calls, then the queries, then ClearFrame, which drops
 * presses, releases, queued events, characters and wheel turns but leaves held keys down. No
 * window or real device is involved, so the order of the events in a list is the whole timing of a
 * case.
 */
#include "Kit/InputState.h"

#include "Kit/KeyCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Zeroing first matters because SDL_Event is a union and just a few fields are set here; the rest
// would be stack garbage. Num Lock is on by default, which makes the keypad keys give digits
// unless a case says otherwise.
SDL_Event Key(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NUM, bool repeat = false)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event Down(SDL_Scancode scancode, Uint16 mod = KMOD_NUM)
{
    return Key(SDL_KEYDOWN, scancode, mod);
}

SDL_Event Repeat(SDL_Scancode scancode, Uint16 mod = KMOD_NUM)
{
    return Key(SDL_KEYDOWN, scancode, mod, true);
}

SDL_Event Up(SDL_Scancode scancode, Uint16 mod = KMOD_NUM)
{
    return Key(SDL_KEYUP, scancode, mod);
}

SDL_Event Text(const char* utf8)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the field holds, so the zeroed last byte still ends the
    // string.
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    return event;
}

// clicks is the running click count SDL gives a press: 2 marks the second press of a double click.
SDL_Event Button(Uint32 type, Uint8 button, int x = 0, int y = 0, Uint8 clicks = 1)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event Press(Uint8 button, Uint8 clicks = 1)
{
    return Button(SDL_MOUSEBUTTONDOWN, button, 0, 0, clicks);
}

SDL_Event Release(Uint8 button)
{
    return Button(SDL_MOUSEBUTTONUP, button);
}

SDL_Event Motion(int x, int y)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// Just the vertical turn is set. With SDL_MOUSEWHEEL_FLIPPED the tests expect the sign reversed,
// so Wheel(1, SDL_MOUSEWHEEL_FLIPPED) counts as -1.
SDL_Event Wheel(int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = y;
    event.wheel.direction = direction;
    return event;
}

SDL_Event Window(Uint8 what)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

std::vector<hgeInputEvent> TakeEvents(InputState& input)
{
    std::vector<hgeInputEvent> events;
    hgeInputEvent event;
    while (input.Input_GetEvent(&event))
        events.push_back(event);
    return events;
}

void Feed(InputState& input, const std::vector<SDL_Event>& events)
{
    for (const SDL_Event& event : events)
        input.HandleEvent(event);
}

// One frame as the frame function sees a key: "D" went down, "U" went up, "H" held.
std::string Seen(const InputState& input, int key)
{
    std::string seen;
    // The letters are added in a fixed order, so a key released and pressed again in one frame
    // reads DUH.
    if (input.Input_KeyDown(key))
        seen += "D";
    if (input.Input_KeyUp(key))
        seen += "U";
    if (input.Input_GetKeyState(key))
        seen += "H";
    return seen;
}

struct FramesCase
{
    const char* name;
    int key;
    // Each inner list is the input of one frame; an empty one is a frame in which nothing happens.
    std::vector<std::vector<SDL_Event>> frames;
    // Runs in step with frames: entry i is what Seen gives after frames[i] and before ClearFrame.
    std::vector<std::string> seen;
};

// A quick tap must not get lost, so a press and release within one frame read DU, down and up with
// nothing held. Both Shift keys give one code: the second press adds no D, and U comes when the
// last of them is let go. Losing focus clears the key without a U, and the real key-up that
// follows is then ignored as a release without a press.
const FramesCase kFramesCases[] = {
    {"PressHoldRelease",
     HGEK_A,
     {{Down(SDL_SCANCODE_A)}, {Repeat(SDL_SCANCODE_A)}, {}, {Up(SDL_SCANCODE_A)}, {}},
     {"DH", "H", "H", "U", ""}},
    {"PressAndReleaseInOneFrame", HGEK_A, {{Down(SDL_SCANCODE_A), Up(SDL_SCANCODE_A)}, {}}, {"DU", ""}},
    {"ReleaseAndPressAgainInOneFrame",
     HGEK_A,
     {{Down(SDL_SCANCODE_A)}, {Up(SDL_SCANCODE_A), Down(SDL_SCANCODE_A)}, {}},
     {"DH", "DUH", "H"}},
    {"AutoRepeatIsNoPress",
     HGEK_SPACE,
     {{Down(SDL_SCANCODE_SPACE)}, {Repeat(SDL_SCANCODE_SPACE), Repeat(SDL_SCANCODE_SPACE)}},
     {"DH", "H"}},
    {"ConsoleKey", 192, {{Down(SDL_SCANCODE_GRAVE)}, {Up(SDL_SCANCODE_GRAVE)}}, {"DH", "U"}},
    {"KeypadEnterIsEnter", HGEK_ENTER, {{Down(SDL_SCANCODE_KP_ENTER)}, {Up(SDL_SCANCODE_KP_ENTER)}}, {"DH", "U"}},
    {"BothShiftsShareOneCode",
     HGEK_SHIFT,
     {{Down(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT)},
      {Down(SDL_SCANCODE_RSHIFT, KMOD_SHIFT)},
      {Up(SDL_SCANCODE_LSHIFT, KMOD_RSHIFT)},
      {Up(SDL_SCANCODE_RSHIFT)}},
     {"DH", "H", "H", "U"}},
    {"LeftButtonIsKey1",
     HGEK_LBUTTON,
     {{Press(SDL_BUTTON_LEFT)}, {}, {Release(SDL_BUTTON_LEFT)}, {}},
     {"DH", "H", "U", ""}},
    {"RightButtonIsKey2", HGEK_RBUTTON, {{Press(SDL_BUTTON_RIGHT)}, {Release(SDL_BUTTON_RIGHT)}}, {"DH", "U"}},
    {"MiddleButtonIsKey4", HGEK_MBUTTON, {{Press(SDL_BUTTON_MIDDLE)}, {Release(SDL_BUTTON_MIDDLE)}}, {"DH", "U"}},
    {"DoubleClickIsAPressToo",
     HGEK_LBUTTON,
     {{Press(SDL_BUTTON_LEFT, 1), Release(SDL_BUTTON_LEFT)}, {Press(SDL_BUTTON_LEFT, 2), Release(SDL_BUTTON_LEFT)}},
     {"DU", "DU"}},
    {"ReleaseWithoutPressIgnored", HGEK_A, {{Up(SDL_SCANCODE_A)}, {Release(SDL_BUTTON_LEFT)}}, {"", ""}},
    {"FocusLossLetsGo",
     HGEK_A,
     {{Down(SDL_SCANCODE_A)}, {Window(SDL_WINDOWEVENT_FOCUS_LOST)}, {Up(SDL_SCANCODE_A)}},
     {"DH", "", ""}},
    {"FocusLossLetsButtonsGo",
     HGEK_LBUTTON,
     {{Press(SDL_BUTTON_LEFT)}, {Window(SDL_WINDOWEVENT_FOCUS_LOST)}, {Release(SDL_BUTTON_LEFT)}},
     {"DH", "", ""}},
    // The Windows key's press makes nothing but its state; its release is reported.
    {"WindowsKeyPressSilent", HGEK_LWIN, {{Down(SDL_SCANCODE_LGUI)}, {}, {Up(SDL_SCANCODE_LGUI)}}, {"H", "H", "U"}},
    // A keypad key is released as the code it was pressed as, whatever Num Lock does.
    {"KeypadReleasedAsPressed",
     HGEK_NUMPAD7,
     {{Down(SDL_SCANCODE_KP_7, KMOD_NUM)}, {Up(SDL_SCANCODE_KP_7, KMOD_NONE)}},
     {"DH", "U"}},
    {"KeypadWithoutNumLock",
     HGEK_HOME,
     {{Down(SDL_SCANCODE_KP_7, KMOD_NONE)}, {Up(SDL_SCANCODE_KP_7, KMOD_NUM)}},
     {"DH", "U"}},
};

} // namespace

TEST(InputStateTest, PressesAndReleasesAcrossFrames)
{
    for (const FramesCase& c : kFramesCases) {
        InputState input;
        ASSERT_EQ(c.frames.size(), c.seen.size()) << c.name;
        for (size_t frame = 0; frame < c.frames.size(); ++frame) {
            Feed(input, c.frames[frame]);
            EXPECT_EQ(Seen(input, c.key), c.seen[frame]) << c.name << ", frame " << frame;
            // Has to come after Seen: it wipes the D and U marks, and without it a press would
            // show as D again in the next frame.
            input.ClearFrame();
        }
    }
}

TEST(InputStateTest, UnknownCodesAreNeverDown)
{
    InputState input;
    // SDL_SCANCODE_VOLUMEUP and SDL_BUTTON_X1 have no code here, so of the three inputs just A
    // reaches the queue, which is the one event counted below.
    Feed(input, {Down(SDL_SCANCODE_A), Down(SDL_SCANCODE_VOLUMEUP), Press(SDL_BUTTON_X1)});
    for (int key : {-1, 0, 256, 100000}) {
        EXPECT_FALSE(input.Input_KeyDown(key)) << key;
        EXPECT_FALSE(input.Input_KeyUp(key)) << key;
        EXPECT_FALSE(input.Input_GetKeyState(key)) << key;
    }
    EXPECT_EQ(TakeEvents(input).size(), 1u);
    EXPECT_STREQ(input.Input_GetKeyName(HGEK_ESCAPE), "Escape");
    EXPECT_STREQ(input.Input_GetKeyName(300), "?");
}

TEST(InputStateTest, EventQueueKeepsOrderAndFlags)
{
    InputState input;
    // Fourteen SDL events become twelve queued ones, as each Text is folded into the key-down
    // before it.
    Feed(input, {
                    Motion(100, 50),
                    Down(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT | KMOD_CAPS),
                    Down(SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_CAPS),
                    Text("a"),
                    Repeat(SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_CAPS),
                    Text("a"),
                    Up(SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_CAPS),
                    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 120, 60),
                    Up(SDL_SCANCODE_LSHIFT, KMOD_CAPS),
                    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 121, 61),
                    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 121, 61, 2),
                    Wheel(2),
                    Wheel(1, SDL_MOUSEWHEEL_FLIPPED),
                    Down(SDL_SCANCODE_RETURN, KMOD_LALT | KMOD_NUM | KMOD_SCROLL),
                });

    struct Expected
    {
        int type, key, flags, chr, wheel;
        float x, y;
    };
    const int shiftCaps = HGEINP_SHIFT | HGEINP_CAPSLOCK;
    // The key-up of A carries 'a' although no text comes with a release, so the character of the
    // press is remembered. HGEINP_REPEAT has two uses: an auto-repeated key and the second press
    // of a double click. Left Shift's own key-down already has HGEINP_SHIFT and its key-up no
    // longer does, since the flags come from the modifiers in the same event.
    const Expected expected[] = {
        {INPUT_MOUSEMOVE, 0, 0, 0, 0, 100, 50},
        {INPUT_KEYDOWN, HGEK_SHIFT, shiftCaps, 0, 0, 100, 50},
        {INPUT_KEYDOWN, HGEK_A, shiftCaps, 'a', 0, 100, 50},
        {INPUT_KEYDOWN, HGEK_A, shiftCaps | HGEINP_REPEAT, 'a', 0, 100, 50},
        {INPUT_KEYUP, HGEK_A, shiftCaps, 'a', 0, 100, 50},
        {INPUT_MBUTTONDOWN, HGEK_LBUTTON, shiftCaps, 0, 0, 120, 60},
        {INPUT_KEYUP, HGEK_SHIFT, HGEINP_CAPSLOCK, 0, 0, 120, 60},
        {INPUT_MBUTTONUP, HGEK_LBUTTON, HGEINP_CAPSLOCK, 0, 0, 121, 61},
        {INPUT_MBUTTONDOWN, HGEK_RBUTTON, HGEINP_CAPSLOCK | HGEINP_REPEAT, 0, 0, 121, 61},
        {INPUT_MOUSEWHEEL, 0, HGEINP_CAPSLOCK, 0, 2, 121, 61},
        {INPUT_MOUSEWHEEL, 0, HGEINP_CAPSLOCK, 0, -1, 121, 61},
        // Alt+Enter is an ordinary key-down.
        {INPUT_KEYDOWN, HGEK_ENTER, HGEINP_ALT | HGEINP_NUMLOCK | HGEINP_SCROLLLOCK, 13, 0, 121, 61},
    };
    std::vector<hgeInputEvent> events = TakeEvents(input);
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].type, expected[i].type) << i;
        EXPECT_EQ(events[i].key, expected[i].key) << i;
        EXPECT_EQ(events[i].flags, expected[i].flags) << i;
        EXPECT_EQ(events[i].chr, expected[i].chr) << i;
        EXPECT_EQ(events[i].wheel, expected[i].wheel) << i;
        EXPECT_FLOAT_EQ(events[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(events[i].y, expected[i].y) << i;
    }
    EXPECT_FALSE(input.Input_GetEvent(nullptr));
}

TEST(InputStateTest, FlagsFollowTheModifiers)
{
    struct FlagCase
    {
        const char* name;
        Uint16 mod;
        int flags;
    };
    const FlagCase cases[] = {
        {"None", KMOD_NONE, 0},
        {"RightShift", KMOD_RSHIFT, HGEINP_SHIFT},
        {"RightCtrl", KMOD_RCTRL, HGEINP_CTRL},
        {"LeftAlt", KMOD_LALT, HGEINP_ALT},
        {"CapsLock", KMOD_CAPS, HGEINP_CAPSLOCK},
        {"ScrollLock", KMOD_SCROLL, HGEINP_SCROLLLOCK},
        {"NumLock", KMOD_NUM, HGEINP_NUMLOCK},
        {"WindowsKeyIsNoFlag", KMOD_LGUI, 0},
        {"Everything", KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_CAPS | KMOD_NUM | KMOD_SCROLL, 63},
    };
    for (const FlagCase& c : cases) {
        InputState input;
        // F5 is no modifier itself and types nothing, so the flags come from mod alone.
        Feed(input, {Down(SDL_SCANCODE_F5, c.mod), Motion(1, 1)});
        std::vector<hgeInputEvent> events = TakeEvents(input);
        ASSERT_EQ(events.size(), 2u) << c.name;
        EXPECT_EQ(events[0].flags, c.flags) << c.name;
        // A mouse event carries the state of the last keyboard event.
        EXPECT_EQ(events[1].flags, c.flags) << c.name;
    }
}

TEST(InputStateTest, WindowsKeysMakeNoPressEvent)
{
    InputState input;
    Feed(input, {Down(SDL_SCANCODE_LGUI, KMOD_LGUI), Down(SDL_SCANCODE_RGUI, KMOD_GUI)});
    EXPECT_TRUE(TakeEvents(input).empty());
    EXPECT_EQ(input.Input_GetKey(), 0);
    // The press is silent but still marks the key as held, and the key-up below depends on that
    // mark: a release without a press makes no event.
    EXPECT_TRUE(input.Input_GetKeyState(HGEK_LWIN));
    EXPECT_TRUE(input.Input_GetKeyState(HGEK_RWIN));
    input.ClearFrame();
    Feed(input, {Up(SDL_SCANCODE_RGUI, KMOD_LGUI)});
    std::vector<hgeInputEvent> events = TakeEvents(input);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, INPUT_KEYUP);
    EXPECT_EQ(events[0].key, HGEK_RWIN);
}

TEST(InputStateTest, UnreadEventsGoAtTheFrameBoundary)
{
    InputState input;
    Feed(input, {Down(SDL_SCANCODE_B), Text("b"), Press(SDL_BUTTON_LEFT), Wheel(3)});
    hgeInputEvent first;
    // One of the three queued events is read: B with its folded text, then the button and the
    // wheel would follow. ClearFrame has to drop the other two.
    ASSERT_TRUE(input.Input_GetEvent(&first));
    EXPECT_EQ(first.key, HGEK_B);
    input.ClearFrame();
    EXPECT_FALSE(input.Input_GetEvent(&first));
    EXPECT_EQ(input.Input_GetKey(), 0);
    EXPECT_EQ(input.Input_GetChar(), 0);
    EXPECT_EQ(input.Input_GetMouseWheel(), 0);
    // Held keys outlive the boundary.
    EXPECT_TRUE(input.Input_GetKeyState(HGEK_B));
    EXPECT_TRUE(input.Input_GetKeyState(HGEK_LBUTTON));
}

TEST(InputStateTest, QueueDropsTheOldestBeyondItsLimit)
{
    InputState input;
    const int extra = 10;
    // x numbers the events. With 10 too many, those with x from 0 to 9 are pushed out, so the
    // first one left has x 10 and the last kMaxQueuedEvents + 9.
    for (int i = 0; i < int(InputState::kMaxQueuedEvents) + extra; ++i)
        input.HandleEvent(Motion(i, 0));
    std::vector<hgeInputEvent> events = TakeEvents(input);
    ASSERT_EQ(events.size(), InputState::kMaxQueuedEvents);
    EXPECT_FLOAT_EQ(events.front().x, float(extra));
    EXPECT_FLOAT_EQ(events.back().x, float(InputState::kMaxQueuedEvents + extra - 1));
}

namespace {

struct CharCase
{
    const char* name;
    int codePage;
    std::vector<SDL_Event> events;
    int chr;        // Input_GetChar
    int keyDownChr; // the character of the first key-down event, -1 when none is queued
};

// U+044F is byte 0xFF in code page 1251 but has no place in 1252, so there it is dropped and reads
// 0. Backspace, Enter and Escape have their characters without a Text event. A later key that
// types nothing, such as Shift, leaves the last character as it was, while a later letter replaces
// it in Input_GetChar but not in the first key-down event.
const CharCase kCharCases[] = {
    {"Letter", 1252, {Down(SDL_SCANCODE_A), Text("a"), Up(SDL_SCANCODE_A)}, 'a', 'a'},
    {"ShiftedLetter", 1252, {Down(SDL_SCANCODE_A, KMOD_LSHIFT), Text("A")}, 'A', 'A'},
    {"Backspace", 1252, {Down(SDL_SCANCODE_BACKSPACE)}, 8, 8},
    {"BackspaceRepeating", 1252, {Repeat(SDL_SCANCODE_BACKSPACE)}, 8, 8},
    {"Enter", 1252, {Down(SDL_SCANCODE_RETURN)}, 13, 13},
    {"KeypadEnter", 1252, {Down(SDL_SCANCODE_KP_ENTER)}, 13, 13},
    {"Escape", 1252, {Down(SDL_SCANCODE_ESCAPE)}, 27, 27},
    {"ShiftAlone", 1252, {Down(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT)}, 0, 0},
    {"WesternAccent", 1252, {Down(SDL_SCANCODE_E), Text("\u00E9")}, 0xE9, 0xE9},
    {"CyrillicYa", 1251, {Down(SDL_SCANCODE_Z), Text("\u044F")}, 0xFF, 0xFF},
    {"CentralEcaron", 1250, {Down(SDL_SCANCODE_2), Text("\u011B")}, 0xEC, 0xEC},
    {"CyrillicInWesternDropped", 1252, {Down(SDL_SCANCODE_Z), Text("\u044F")}, 0, 0},
    {"LastCharacterWins", 1252, {Down(SDL_SCANCODE_A), Text("a"), Down(SDL_SCANCODE_B), Text("b")}, 'b', 'a'},
    {"LetterThenShiftKeepsLetter", 1252, {Down(SDL_SCANCODE_A), Text("a"), Down(SDL_SCANCODE_LSHIFT)}, 'a', 'a'},
    {"TextWithoutKey", 1252, {Text("\u00E4")}, 0xE4, 0xE4},
    {"ControlTextDropped", 1252, {Down(SDL_SCANCODE_TAB), Text("\t")}, 0, 0},
    {"NothingTyped", 1252, {Motion(5, 5)}, 0, -1},
};

} // namespace

TEST(InputStateTest, TypedCharacters)
{
    for (const CharCase& c : kCharCases) {
        InputState input;
        ASSERT_TRUE(input.SetCodePage(c.codePage)) << c.name;
        Feed(input, c.events);
        EXPECT_EQ(input.Input_GetChar(), c.chr) << c.name;
        // -1 can't be mistaken for a key-down without a character, which has chr 0.
        int keyDownChr = -1;
        for (const hgeInputEvent& event : TakeEvents(input)) {
            if (event.type == INPUT_KEYDOWN) {
                keyDownChr = event.chr;
                break;
            }
        }
        EXPECT_EQ(keyDownChr, c.keyDownChr) << c.name;
    }
}

TEST(InputStateTest, TextOfAnInputMethodQueuesKeyDownsOfNoKey)
{
    InputState input;
    Feed(input, {Down(SDL_SCANCODE_K), Text("k\u00E4\u0416!")});
    std::vector<hgeInputEvent> events = TakeEvents(input);
    // "k" goes with its key, "ä" and "!" come as their own events, "Ж" isn't in 1252.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].key, HGEK_K);
    EXPECT_EQ(events[0].chr, 'k');
    EXPECT_EQ(events[1].type, INPUT_KEYDOWN);
    EXPECT_EQ(events[1].key, 0);
    EXPECT_EQ(events[1].chr, 0xE4);
    EXPECT_EQ(events[2].chr, '!');
    // The last character and the last key are kept apart: events of key 0 move the first on to '!'
    // but leave the second at K, and they don't mark key 0 as pressed.
    EXPECT_EQ(input.Input_GetChar(), '!');
    EXPECT_EQ(input.Input_GetKey(), HGEK_K);
    EXPECT_FALSE(input.Input_KeyDown(0));
}

TEST(InputStateTest, CodePageSelection)
{
    InputState input;
    EXPECT_EQ(input.GetCodePage(), 1252);
    EXPECT_FALSE(input.SetCodePage(866));
    EXPECT_EQ(input.GetCodePage(), 1252);
    EXPECT_TRUE(input.SetCodePage(1250));
    EXPECT_EQ(input.GetCodePage(), 1250);
}

TEST(InputStateTest, LastKeyPressedIncludesButtons)
{
    InputState input;
    Feed(input, {Down(SDL_SCANCODE_A), Press(SDL_BUTTON_RIGHT)});
    EXPECT_EQ(input.Input_GetKey(), HGEK_RBUTTON);
    input.ClearFrame();
    // A auto-repeats here without a new press, yet it counts as the last key, ahead of the button
    // pressed before it. Releases don't count: A's own key-up changes nothing, and the frame
    // after, with releases alone, gives 0.
    Feed(input, {Press(SDL_BUTTON_LEFT), Repeat(SDL_SCANCODE_A), Up(SDL_SCANCODE_A)});
    EXPECT_EQ(input.Input_GetKey(), HGEK_A);
    input.ClearFrame();
    Feed(input, {Release(SDL_BUTTON_LEFT), Release(SDL_BUTTON_RIGHT)});
    EXPECT_EQ(input.Input_GetKey(), 0);
}

TEST(InputStateTest, WheelAddsUpPerFrame)
{
    InputState input;
    // The turns are summed with their signs: 1 + 2 - 1 = 2.
    Feed(input, {Wheel(1), Wheel(2), Wheel(-1), Wheel(0)});
    EXPECT_EQ(input.Input_GetMouseWheel(), 2);
    // A sideways scroll turns no notch and queues nothing.
    EXPECT_EQ(TakeEvents(input).size(), 3u);
    input.ClearFrame();
    Feed(input, {Wheel(2, SDL_MOUSEWHEEL_FLIPPED)});
    EXPECT_EQ(input.Input_GetMouseWheel(), -2);
    input.ClearFrame();
    EXPECT_EQ(input.Input_GetMouseWheel(), 0);
}

TEST(InputStateTest, MouseOverFollowsTheWindowAndCapture)
{
    InputState input;
    EXPECT_FALSE(input.Input_IsMouseOver());
    input.HandleEvent(Window(SDL_WINDOWEVENT_ENTER));
    EXPECT_TRUE(input.Input_IsMouseOver());
    // The press has to come before the leave, while the pointer is over the window; the capture
    // then outweighs the leave until the release, when the remembered leave shows.
    input.HandleEvent(Press(SDL_BUTTON_LEFT));
    input.HandleEvent(Window(SDL_WINDOWEVENT_LEAVE));
    // Dragging out keeps the pointer captured until the button comes up.
    EXPECT_TRUE(input.Input_IsMouseOver());
    input.HandleEvent(Release(SDL_BUTTON_LEFT));
    EXPECT_FALSE(input.Input_IsMouseOver());
}

namespace {

struct LetterboxCase
{
    const char* name;
    int windowWidth, windowHeight;
    int windowX, windowY;
    // The same point on the 1024x768 picture; negative or past the edge when the pointer is over a
    // bar.
    float logicalX, logicalY;
};

// A window position loses the bar and is divided by the scale: WideInLeftBar gives (10 - 160) /
// 0.9375 = -160 and 100 / 0.9375 = 106.67. Points over a bar aren't clamped to the picture, so
// they can be mapped back to the same window pixel.
const LetterboxCase kLetterboxCases[] = {
    {"SameSize", 1024, 768, 300, 200, 300.0f, 200.0f},
    {"DoubleSize", 2048, 1536, 1024, 768, 512.0f, 384.0f},
    // 1280x720: scale 0.9375, bars of 160 on the left and right.
    {"WideTopLeft", 1280, 720, 160, 0, 0.0f, 0.0f},
    {"WideCentre", 1280, 720, 640, 360, 512.0f, 384.0f},
    {"WideBottomRight", 1280, 720, 1120, 720, 1024.0f, 768.0f},
    {"WideInLeftBar", 1280, 720, 10, 100, -160.0f, 106.6666667f},
    // 1024x1024: bars of 128 above and below.
    {"TallTop", 1024, 1024, 512, 128, 512.0f, 0.0f},
    {"TallInBottomBar", 1024, 1024, 0, 1000, 0.0f, 872.0f},
};

} // namespace

TEST(InputStateTest, MousePositionsAreLogicalThroughTheLetterbox)
{
    for (const LetterboxCase& c : kLetterboxCases) {
        InputState input;
        input.SetLetterbox(Letterbox::Fit(c.windowWidth, c.windowHeight, 1024, 768));
        Feed(input, {Motion(c.windowX, c.windowY), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, c.windowX, c.windowY)});
        float x = -1.0f;
        float y = -1.0f;
        input.Input_GetMousePos(&x, &y);
        EXPECT_NEAR(x, c.logicalX, 1e-3) << c.name;
        EXPECT_NEAR(y, c.logicalY, 1e-3) << c.name;
        for (const hgeInputEvent& event : TakeEvents(input)) {
            EXPECT_NEAR(event.x, c.logicalX, 1e-3) << c.name;
            EXPECT_NEAR(event.y, c.logicalY, 1e-3) << c.name;
        }

        // Going back: the window position to warp to, and the kit's position at once.
        int windowX = -1;
        int windowY = -1;
        // Goes the other way, scale first and then the bar: WideCentre gives 512 * 0.9375 + 160 =
        // 640.
        input.Input_SetMousePos(c.logicalX, c.logicalY, &windowX, &windowY);
        EXPECT_EQ(windowX, c.windowX) << c.name;
        EXPECT_EQ(windowY, c.windowY) << c.name;
        input.Input_GetMousePos(&x, &y);
        // Compared exactly, unlike the mapped values above: the position asked for is kept as
        // given, not worked back from the whole window pixel.
        EXPECT_EQ(x, c.logicalX) << c.name;
        EXPECT_EQ(y, c.logicalY) << c.name;
    }
}

TEST(InputStateTest, NewLetterboxMapsThePointerAgain)
{
    InputState input;
    input.SetLetterbox(Letterbox::Fit(1024, 768, 1024, 768));
    input.HandleEvent(Motion(640, 360));
    // No motion follows, so the window position 640, 360 has to be remembered and mapped through
    // the new box: (640 - 160) / 0.9375 = 512 and 360 / 0.9375 = 384.
    input.SetLetterbox(Letterbox::Fit(1280, 720, 1024, 768));
    float x = 0.0f;
    float y = 0.0f;
    input.Input_GetMousePos(&x, &y);
    EXPECT_FLOAT_EQ(x, 512.0f);
    EXPECT_FLOAT_EQ(y, 384.0f);

    // A box that would divide by zero is refused.
    Letterbox broken;
    broken.scale = 0.0f;
    // The earlier box stays in force, as its scale of 720 / 768 = 0.9375 shows.
    input.SetLetterbox(broken);
    EXPECT_FLOAT_EQ(input.GetLetterbox().scale, 0.9375f);
    // A caller may ask for one coordinate alone; null for x is skipped and y is still written.
    input.Input_GetMousePos(nullptr, &y);
    EXPECT_FLOAT_EQ(y, 384.0f);
}
