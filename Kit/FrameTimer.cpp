#include "Kit/FrameTimer.h"

void FrameTimer::Reset(DWORD now)
{
    m_frameStart = now;
    m_fpsStart = now;
    m_frameCount = 0;
    m_fps = 0;
    m_time = 0.0f;
    m_delta = 0.0f;
}

void FrameTimer::SetFrameRate(int fps)
{
    m_fixedDelta = fps > 0 ? DWORD(1000.0f / float(fps)) : 0;
}

bool FrameTimer::BeginFrame(DWORD dt, DWORD now)
{
    m_delta = float(dt) / 1000.0f;
    // A long pause (a dragged window, a breakpoint) must not make the game jump.
    if (m_delta > 0.2f)
        m_delta = m_fixedDelta ? float(m_fixedDelta) / 1000.0f : 0.01f;
    m_time += m_delta;
    m_frameStart = now;
    if (now - m_fpsStart <= 1000) {
        m_frameCount++;
        return false;
    }
    m_fps = m_frameCount;
    m_frameCount = 0;
    m_fpsStart = now;
    return true;
}
