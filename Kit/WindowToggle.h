#pragma once
// The windowed/full-screen toggle with its two callbacks. Win+Tab is not handled: this
// desktop's switcher gives no activation round trip to come back to full screen on, so
// the key passes through like any other.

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

    protected:
        ~Host() = default;
    };

    explicit WindowToggle(Host& host) : m_host(host) {}

    void SetBeforeToggle(hgeCallback callback) { m_before = callback; }
    void SetAfterToggle(hgeCallback callback) { m_after = callback; }

    // Flips the window mode unless the before-toggle callback vetoes. Returns false only
    // on a veto.
    bool Toggle();

private:
    Host& m_host;
    hgeCallback m_before = nullptr;
    hgeCallback m_after = nullptr;
};
