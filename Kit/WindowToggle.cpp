/*
 * Flips the host's window mode between two optional callbacks; a veto skips both the flip and the
 * second callback.
 */
#include "Kit/WindowToggle.h"

bool WindowToggle::Toggle()
{
    if (m_before && !m_before())
        return false;
    m_host.SetWindowed(!m_host.IsWindowed());
    if (m_after)
        m_after();
    return true;
}
