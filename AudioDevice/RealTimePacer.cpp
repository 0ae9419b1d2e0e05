#include "AudioDevice/RealTimePacer.h"

namespace audiere {

double RealTimePacer::Delay(int frames, double now)
{
    double seconds = double(frames) / m_rate;
    // The clock starts anew after a stall or a pause: what was missed is not made up in a burst.
    if (!m_started || m_start + m_delivered < now - m_slack) {
        m_started = true;
        m_start = now - seconds;
        m_delivered = 0.0;
    }
    m_delivered += seconds;
    double ahead = m_start + m_delivered - now;
    return ahead > m_slack ? ahead - m_slack : 0.0;
}

} // namespace audiere
