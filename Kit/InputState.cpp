#include "Kit/InputState.h"

#include "Kit/KeyCodes.h"
#include "Kit/KeyMap.h"

#include <cmath>
#include <cstring>

namespace {

// The keys whose character comes from the key itself: SDL sends no text for them.
int ControlCharOf(int key)
{
    switch (key) {
    case HGEK_BACKSPACE:
        return 8;
    case HGEK_ENTER:
        return 13;
    case HGEK_ESCAPE:
        return 27;
    default:
        return 0;
    }
}

int KeyOfButton(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return HGEK_LBUTTON;
    case SDL_BUTTON_RIGHT:
        return HGEK_RBUTTON;
    case SDL_BUTTON_MIDDLE:
        return HGEK_MBUTTON;
    default:
        return 0;
    }
}

bool IsValidKey(int key)
{
    return key >= 0 && key < 256;
}

} // namespace

InputState::InputState()
{
    std::memset(m_scancodeKey, 0, sizeof(m_scancodeKey));
    std::memset(m_scancodeChar, 0, sizeof(m_scancodeChar));
    std::memset(m_holders, 0, sizeof(m_holders));
    std::memset(m_edges, 0, sizeof(m_edges));
}

void InputState::SetLetterbox(const Letterbox& box)
{
    if (!(box.scale > 0.0f))
        return;
    m_letterbox = box;
    m_letterbox.WindowToLogical(m_windowMouseX, m_windowMouseY, &m_mouseX, &m_mouseY);
}

bool InputState::SetCodePage(int number)
{
    return m_codePage.Select(number);
}

void InputState::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        OnKeyDown(event.key);
        break;
    case SDL_KEYUP:
        OnKeyUp(event.key);
        break;
    case SDL_TEXTINPUT:
        OnTextInput(event.text);
        break;
    case SDL_MOUSEMOTION:
        MoveMouse(float(event.motion.x), float(event.motion.y));
        Push(INPUT_MOUSEMOVE, 0, Flags(), 0, 0);
        break;
    case SDL_MOUSEBUTTONDOWN:
        OnMouseButton(event.button, true);
        break;
    case SDL_MOUSEBUTTONUP:
        OnMouseButton(event.button, false);
        break;
    case SDL_MOUSEWHEEL:
        OnMouseWheel(event.wheel);
        break;
    case SDL_WINDOWEVENT:
        OnWindowEvent(event.window);
        break;
    default:
        break;
    }
}

void InputState::OnKeyDown(const SDL_KeyboardEvent& key)
{
    SDL_Scancode scancode = key.keysym.scancode;
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES)
        return;
    m_modifiers = key.keysym.mod;
    int code = m_scancodeKey[scancode];
    // A key already held keeps the code it went down as (Num Lock may have changed since).
    bool held = code != 0;
    if (!held) {
        code = KeyMap::ToVirtualKey(scancode, (key.keysym.mod & KMOD_NUM) != 0);
        if (code == 0)
            return;
    }
    // A code already held through another key (the other Shift) is a repeat too, as the
    // key's previous state says on Windows.
    bool repeat = key.repeat != 0 || held || m_holders[code] > 0;
    if (!held) {
        m_scancodeKey[scancode] = code;
        m_scancodeChar[scancode] = 0;
        ++m_holders[code];
    }

    // The Windows keys' presses make no event; their state and release still count.
    if (code == HGEK_LWIN || code == HGEK_RWIN)
        return;

    if (!repeat)
        m_edges[code] |= kWentDown;
    m_lastKey = code;
    int chr = ControlCharOf(code);
    if (chr != 0) {
        m_lastChar = chr;
        m_scancodeChar[scancode] = chr;
    }
    Push(INPUT_KEYDOWN, code, Flags() | (repeat ? HGEINP_REPEAT : 0), chr, 0);
    if (chr == 0) {
        // SDL sends the key's text as a separate event right after it.
        m_textTargetValid = true;
        m_textTargetScancode = scancode;
    }
}

void InputState::OnKeyUp(const SDL_KeyboardEvent& key)
{
    SDL_Scancode scancode = key.keysym.scancode;
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES)
        return;
    m_modifiers = key.keysym.mod;
    int code = m_scancodeKey[scancode];
    if (code == 0)
        return;
    int chr = m_scancodeChar[scancode];
    m_scancodeKey[scancode] = 0;
    m_scancodeChar[scancode] = 0;
    // The code is up only when the last key holding it is.
    if (--m_holders[code] > 0)
        return;
    m_edges[code] |= kWentUp;
    Push(INPUT_KEYUP, code, Flags(), chr, 0);
}

void InputState::OnTextInput(const SDL_TextInputEvent& text)
{
    std::string utf8(text.text, strnlen(text.text, sizeof(text.text)));
    std::string bytes = m_codePage.FromUtf8(utf8);
    for (char byte : bytes) {
        int chr = static_cast<unsigned char>(byte);
        // Control characters come from their keys (Backspace, Enter, Esc) or not at all.
        if (chr < 0x20 || chr == 0x7F)
            continue;
        m_lastChar = chr;
        if (m_textTargetValid && !m_events.empty()) {
            // The first character belongs to the key that typed it.
            m_events.back().chr = chr;
            m_scancodeChar[m_textTargetScancode] = chr;
            m_textTargetValid = false;
            continue;
        }
        // Text without a key press of its own (an input method's result): it still
        // reaches event readers, as a key-down of no key.
        Push(INPUT_KEYDOWN, 0, Flags(), chr, 0);
    }
}

void InputState::OnMouseButton(const SDL_MouseButtonEvent& button, bool down)
{
    int code = KeyOfButton(button.button);
    if (code == 0)
        return;
    MoveMouse(float(button.x), float(button.y));
    bool& held = m_buttonHeld[button.button - SDL_BUTTON_LEFT];
    if (down) {
        if (!held) {
            held = true;
            ++m_holders[code];
        }
        // A double click is a press as well; the flag marks it as Windows' second click
        // does (a third click is a plain one again).
        bool doubleClick = button.clicks >= 2 && button.clicks % 2 == 0;
        m_edges[code] |= kWentDown;
        m_lastKey = code;
        Push(INPUT_MBUTTONDOWN, code, Flags() | (doubleClick ? HGEINP_REPEAT : 0), 0, 0);
    } else {
        if (!held)
            return;
        held = false;
        --m_holders[code];
        m_edges[code] |= kWentUp;
        Push(INPUT_MBUTTONUP, code, Flags(), 0, 0);
    }
}

void InputState::OnMouseWheel(const SDL_MouseWheelEvent& wheel)
{
    int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    if (notches == 0)
        return;
    m_wheel += notches;
    Push(INPUT_MOUSEWHEEL, 0, Flags(), 0, notches);
}

void InputState::OnWindowEvent(const SDL_WindowEvent& window)
{
    switch (window.event) {
    case SDL_WINDOWEVENT_ENTER:
        m_mouseInside = true;
        break;
    case SDL_WINDOWEVENT_LEAVE:
        m_mouseInside = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        ReleaseAll();
        break;
    default:
        break;
    }
}

void InputState::MoveMouse(float windowX, float windowY)
{
    m_windowMouseX = windowX;
    m_windowMouseY = windowY;
    m_letterbox.WindowToLogical(windowX, windowY, &m_mouseX, &m_mouseY);
}

void InputState::ReleaseAll()
{
    std::memset(m_scancodeKey, 0, sizeof(m_scancodeKey));
    std::memset(m_scancodeChar, 0, sizeof(m_scancodeChar));
    std::memset(m_holders, 0, sizeof(m_holders));
    for (bool& held : m_buttonHeld)
        held = false;
    // The locks stay as they are; the held modifiers are gone with their keys.
    m_modifiers &= Uint16(KMOD_NUM | KMOD_CAPS | KMOD_SCROLL);
}

int InputState::Flags() const
{
    int flags = 0;
    if (m_modifiers & KMOD_SHIFT)
        flags |= HGEINP_SHIFT;
    if (m_modifiers & KMOD_CTRL)
        flags |= HGEINP_CTRL;
    if (m_modifiers & KMOD_ALT)
        flags |= HGEINP_ALT;
    if (m_modifiers & KMOD_CAPS)
        flags |= HGEINP_CAPSLOCK;
    if (m_modifiers & KMOD_SCROLL)
        flags |= HGEINP_SCROLLLOCK;
    if (m_modifiers & KMOD_NUM)
        flags |= HGEINP_NUMLOCK;
    return flags;
}

void InputState::Push(int type, int key, int flags, int chr, int wheel)
{
    m_textTargetValid = false;
    if (m_events.size() >= kMaxQueuedEvents)
        m_events.pop_front();
    hgeInputEvent event;
    event.type = type;
    event.key = key;
    event.flags = flags;
    event.chr = chr;
    event.wheel = wheel;
    event.x = m_mouseX;
    event.y = m_mouseY;
    m_events.push_back(event);
}

void InputState::ClearFrame()
{
    m_events.clear();
    m_textTargetValid = false;
    std::memset(m_edges, 0, sizeof(m_edges));
    m_lastKey = 0;
    m_lastChar = 0;
    m_wheel = 0;
}

void InputState::Input_GetMousePos(float* x, float* y) const
{
    if (x)
        *x = m_mouseX;
    if (y)
        *y = m_mouseY;
}

void InputState::Input_SetMousePos(float x, float y, int* windowX, int* windowY)
{
    m_mouseX = x;
    m_mouseY = y;
    m_letterbox.LogicalToWindow(x, y, &m_windowMouseX, &m_windowMouseY);
    if (windowX)
        *windowX = int(std::lround(m_windowMouseX));
    if (windowY)
        *windowY = int(std::lround(m_windowMouseY));
}

bool InputState::Input_IsMouseOver() const
{
    return m_mouseInside || m_buttonHeld[0] || m_buttonHeld[1] || m_buttonHeld[2];
}

bool InputState::Input_KeyDown(int key) const
{
    return IsValidKey(key) && (m_edges[key] & kWentDown) != 0;
}

bool InputState::Input_KeyUp(int key) const
{
    return IsValidKey(key) && (m_edges[key] & kWentUp) != 0;
}

bool InputState::Input_GetKeyState(int key) const
{
    return IsValidKey(key) && m_holders[key] > 0;
}

const char* InputState::Input_GetKeyName(int key) const
{
    return KeyMap::KeyName(key);
}

bool InputState::Input_GetEvent(hgeInputEvent* event)
{
    if (m_events.empty())
        return false;
    if (event)
        *event = m_events.front();
    m_events.pop_front();
    return true;
}
