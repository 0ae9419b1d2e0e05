#include "Kit/WindowToggle.h"

namespace {
const int kVkTab = 9;
}

bool WindowToggle::Toggle()
{
    m_toggleTime = -1.0f;
    m_pending = false;
    if (m_before && !m_before())
        return false;
    m_host.SetWindowed(!m_host.IsWindowed());
    if (m_after)
        m_after();
    return true;
}

bool WindowToggle::OnKeyDown(int vk, bool leftWinHeld, bool rightWinHeld)
{
    if (vk != kVkTab || !(leftWinHeld || rightWinHeld) || m_host.IsWindowed())
        return false;
    // The Windows key is still held, so the desktop's own switcher takes over: the round
    // trip stays pending until the window is activated again. A veto keeps full screen,
    // and the Tab is swallowed either way.
    if (Toggle())
        m_pending = true;
    return true;
}

void WindowToggle::OnActivate(bool activating)
{
    if (m_pending && m_host.IsWindowed()) {
        if (activating) {
            m_toggleTime = m_host.GetTime() + 1.0f;
            return;
        }
        if (m_toggleTime > 0.0f)
            m_host.MinimizeWindow();
    }
    m_toggleTime = -1.0f;
}

void WindowToggle::OnLoopPass()
{
    if (m_toggleTime > 0.0f && m_host.GetTime() >= m_toggleTime) {
        Toggle();
        m_toggleTime = -1.0f;
    }
}
