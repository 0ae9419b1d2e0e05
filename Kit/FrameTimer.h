#pragma once
// The kit's frame timing: when a frame is due, its delta (with the clamp of long pauses),
// the kit time and the frames-per-second count. Times in milliseconds come from the kit
// clock; the timer itself reads no clock, so tests drive it with any sequence of times.

#include "Kit/HGE.h"

class FrameTimer
{
public:
    // Starts timing at `now`: kit time 0, no frames counted.
    void Reset(DWORD now);

    // From HGE_FPS: a positive rate gives a fixed delta of trunc(1000 / rate) ms.
    void SetFrameRate(int fps);
    DWORD GetFixedDelta() const { return m_fixedDelta; }
    void SetExtraDelay(int ms) { m_extraDelay = ms; }
    int GetExtraDelay() const { return m_extraDelay; }

    DWORD GetFrameStart() const { return m_frameStart; }
    // A frame runs when dt (ms since the frame start) reaches the fixed delta plus the
    // pacing extra delay (an unsigned comparison, as the loop always made it).
    bool IsFrameDue(DWORD dt) const { return dt >= DWORD(m_fixedDelta + m_extraDelay); }
    // Between frames the loop sleeps only when a fixed delta leaves time to spare.
    bool ShouldSleep(DWORD dt) const { return m_fixedDelta != 0 && dt + 3 < m_fixedDelta; }

    // Starts a due frame: dt is the elapsed time, now the clock after it. Returns true
    // when the frames-per-second value was refreshed in this frame.
    bool BeginFrame(DWORD dt, DWORD now);

    float GetTime() const { return m_time; }
    float GetDelta() const { return m_delta; }
    int GetFPS() const { return m_fps; }

private:
    DWORD m_fixedDelta = 0;
    int m_extraDelay = 0;
    DWORD m_frameStart = 0;
    DWORD m_fpsStart = 0;
    int m_frameCount = 0;
    int m_fps = 0;
    float m_time = 0.0f;
    float m_delta = 0.0f;
};
