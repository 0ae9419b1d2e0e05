#include "Kit/FramePacer.h"

int FramePacer::ComputeExtraDelay(int workMs, int fixedDeltaMs)
{
    const float work = float(workMs);
    float gain = 0.05f;
    if (m_average * 1.1f < work && m_average > 15.0f)
        gain = 0.4f; // a clear rise: follow it quickly
    else if (m_average > work && m_average * 0.75f < work)
        gain = 0.001f; // a small fall: hardly move
    m_average = m_average + gain * (work - m_average);

    int period = 0;
    if (m_average != 0.0f) {
        const int whole = int(m_average);
        // The period of the highest whole frame rate whose period is at least `whole`:
        // 1000 / floor(1000 / whole). Past one second there is no such rate; the work
        // time itself is the period then (and there is no division by zero).
        if (whole >= 1000)
            period = whole;
        else if (whole > 0)
            period = 1000 / (1000 / whole);
    }
    return period > fixedDeltaMs ? period - fixedDeltaMs : 0;
}
