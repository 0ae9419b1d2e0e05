#pragma once
// Keeps an output callback from running ahead of real time. An output that plays in real
// time blocks its callback thread by itself; one that does not (ALSA's null device) calls
// the callback back to back, and the mixing thread then spins and keeps taking the mixing
// lock. After each callback, Delay says how long to wait so that no more than `slack`
// seconds of audio are ahead of the clock. One thread only.

namespace audiere {

class RealTimePacer
{
public:
    RealTimePacer(int rate, double slack) : m_rate(rate > 0 ? rate : 1), m_slack(slack) {}

    // frames were just delivered at time now (seconds, monotonic): the seconds to wait.
    double Delay(int frames, double now);

private:
    int m_rate;
    double m_slack;
    bool m_started = false;
    double m_start = 0.0;
    double m_delivered = 0.0; // seconds of audio since m_start
};

} // namespace audiere
