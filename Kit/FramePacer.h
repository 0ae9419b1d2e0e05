#pragma once
// Adaptive frame pacing: from the measured work time of each frame it chooses an extra
// delay so frames start on the period of the highest whole frame rate the work allows.

class FramePacer
{
public:
    // workMs: time the last frame's work took; fixedDeltaMs: the kit's fixed frame delta
    // (0 for none). Returns the extra delay in milliseconds (never negative).
    int ComputeExtraDelay(int workMs, int fixedDeltaMs);

    float GetAverage() const { return m_average; }

private:
    float m_average = 0.0f; // smoothed work time in ms
};
