#pragma once
// The windowed/full-screen toggle with its two callbacks, and the Win+Tab round trip:
// Win+Tab in full screen drops to a window so the desktop's switcher can show; when the
// window is activated again it goes back to full screen a second later.
// Driven only by the window's own key and focus events (no global hook, no synthetic input).

#include "Kit/HGE.h"

class WindowToggle
{
public:
    // What the toggle needs of the kit object.
    class Host
    {
    public:
        virtual bool IsWindowed() = 0;
        virtual void SetWindowed(bool windowed) = 0;
        virtual void MinimizeWindow() = 0;
        virtual float GetTime() = 0; // Timer_GetTime
    protected:
        ~Host() = default;
    };

    explicit WindowToggle(Host& host) : m_host(host) {}

    void SetBeforeToggle(hgeCallback callback) { m_before = callback; }
    void SetAfterToggle(hgeCallback callback) { m_after = callback; }

    // Flips the window mode unless the before-toggle callback vetoes; always cancels a
    // scheduled toggle and the pending round trip. Returns false only on a veto.
    bool Toggle();

    // A key went down while the window is active. Returns true when the key is swallowed
    // (Tab with a Windows key held in full screen).
    bool OnKeyDown(int vk, bool leftWinHeld, bool rightWinHeld);

    // The window was activated or deactivated (after the kit's focus change).
    void OnActivate(bool activating);

    // Once per loop pass: runs the scheduled toggle when its time has come.
    void OnLoopPass();

    bool IsPending() const { return m_pending; }
    float GetToggleTime() const { return m_toggleTime; }

private:
    Host& m_host;
    hgeCallback m_before = nullptr;
    hgeCallback m_after = nullptr;
    bool m_pending = false;
    float m_toggleTime = -1.0f; // when positive: the time of the toggle back
};
