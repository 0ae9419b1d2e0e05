/*
 * Passes the elapsed time to a callback until either of two countdowns, the run time or the time
 * left, is below zero.
 */
#include "Quarnel/Core/Timer/TimeDependentAction.h"

namespace Quarnel {

TimeDependentAction::TimeDependentAction(Callback callback, float time, float delay, bool repeat, float interval,
                                         float runTime, const std::string& label)
    : IAction(delay, repeat, interval, runTime, label), m_callback(std::move(callback)), m_timeLeft(time), m_time(time)
{
}

bool TimeDependentAction::Step(float elapsed)
{
    if (m_runTime != kEndlessRunTime) {
        if (m_runTime < 0)
            return false;
        m_runTime -= elapsed;
    }
    // Zero still runs: a time of 1 with updates of 0.5 gives three calls, leaving 0.5, 0 and -0.5.
    if (m_timeLeft < 0)
        return false;
    m_timeLeft -= elapsed;
    if (m_callback)
        m_callback(elapsed);
    return true;
}

void TimeDependentAction::Reset()
{
    IAction::Reset();
    // A repeated action would otherwise find its time already spent.
    m_timeLeft = m_time;
}

} // namespace Quarnel
