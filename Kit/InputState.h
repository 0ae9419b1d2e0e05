#pragma once
// The kit's input as the frame function sees it. The kit object owns one InputState,
// hands it every SDL event its message loop takes (HandleEvent) and calls ClearFrame after
// each frame and when a loop ends; the Input_* operations answer from what was handed in
// since the last clear, so a frame sees the events that came before it. No SDL call is
// made: tests feed hand-built events. Main thread only.
//
// Keys are Windows virtual-key codes (Kit/KeyCodes.h); mouse buttons are keys 1, 2 and 4.
// A press counts as "went down" only in the frame it happens (auto-repeat doesn't); a
// release is reported only for a press the kit saw. Mouse positions are logical-screen
// pixels mapped back through the letterbox. Typed characters are bytes of the selected
// code page; Backspace, Enter and Esc give 8, 13 and 27 from their keys.

#include "Kit/CodePage.h"
#include "Kit/HGE.h"
#include "Kit/Letterbox.h"

#include <SDL2/SDL_events.h>

#include <cstddef>
#include <deque>

class InputState
{
public:
    // Unread events beyond this are dropped oldest first, so a loop that doesn't run
    // frames can't grow the queue without bound.
    static constexpr size_t kMaxQueuedEvents = 1024;

    InputState();

    // Where the logical screen sits in the window, in the units of SDL's mouse
    // coordinates. The current mouse position is mapped again through the new box. A box
    // without a positive scale is refused.
    void SetLetterbox(const Letterbox& box);
    const Letterbox& GetLetterbox() const { return m_letterbox; }

    // The code page of typed characters (1252, 1250 or 1251); false and no change for
    // any other.
    bool SetCodePage(int number);
    int GetCodePage() const { return m_codePage.Number(); }

    // Takes one event of the message loop; events other than input are ignored.
    void HandleEvent(const SDL_Event& event);

    // The frame boundary: forgets this frame's presses, releases, key, character and
    // wheel, and every event not read. Held keys and the mouse position stay.
    void ClearFrame();

    void Input_GetMousePos(float* x, float* y) const;
    // Moves the kit's mouse position at once; *windowX and *windowY (when given) receive
    // the window position the caller warps the system pointer to.
    void Input_SetMousePos(float x, float y, int* windowX, int* windowY);
    // Notches turned this frame, positive away from the user.
    int Input_GetMouseWheel() const { return m_wheel; }
    // Inside the window, or holding a button (the pointer is captured then).
    bool Input_IsMouseOver() const;
    bool Input_KeyDown(int key) const;
    bool Input_KeyUp(int key) const;
    bool Input_GetKeyState(int key) const;
    const char* Input_GetKeyName(int key) const;
    // The last key or mouse button pressed this frame (repeats included), 0 if none.
    int Input_GetKey() const { return m_lastKey; }
    // The last character typed this frame (repeats included), 0 if none.
    int Input_GetChar() const { return m_lastChar; }
    // Takes the oldest unread event; false when none is left.
    bool Input_GetEvent(hgeInputEvent* event);

private:
    static constexpr int kKeyCount = 256;
    static constexpr unsigned char kWentDown = 1;
    static constexpr unsigned char kWentUp = 2;

    void OnKeyDown(const SDL_KeyboardEvent& key);
    void OnKeyUp(const SDL_KeyboardEvent& key);
    void OnTextInput(const SDL_TextInputEvent& text);
    void OnMouseButton(const SDL_MouseButtonEvent& button, bool down);
    void OnMouseWheel(const SDL_MouseWheelEvent& wheel);
    void OnWindowEvent(const SDL_WindowEvent& window);
    void MoveMouse(float windowX, float windowY);
    // Forgets every held key and button: their releases won't reach a window without focus.
    void ReleaseAll();
    int Flags() const;
    void Push(int type, int key, int flags, int chr, int wheel);

    Letterbox m_letterbox;
    CodePage m_codePage;

    float m_windowMouseX = 0.0f;
    float m_windowMouseY = 0.0f;
    float m_mouseX = 0.0f;
    float m_mouseY = 0.0f;
    bool m_mouseInside = false;
    bool m_buttonHeld[3] = {};

    // Per scancode, while held: the key code it went down as, and the character it typed.
    int m_scancodeKey[SDL_NUM_SCANCODES];
    int m_scancodeChar[SDL_NUM_SCANCODES];
    // Per key code: how many physical keys hold it (both Shift keys share one code).
    int m_holders[kKeyCount];
    unsigned char m_edges[kKeyCount];
    // Modifier and lock state of the last keyboard event.
    Uint16 m_modifiers = 0;

    int m_lastKey = 0;
    int m_lastChar = 0;
    int m_wheel = 0;

    std::deque<hgeInputEvent> m_events;
    // The key-down event just queued, while it waits for the text its key types.
    bool m_textTargetValid = false;
    SDL_Scancode m_textTargetScancode = SDL_SCANCODE_UNKNOWN;
};
