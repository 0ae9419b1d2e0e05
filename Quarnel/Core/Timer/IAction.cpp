#include "Quarnel/Core/Timer/IAction.h"

namespace Quarnel {

IAction::IAction(float delay, bool repeat, float interval, float runTime, const std::string& label)
    : m_delay(delay), m_repeat(repeat), m_intervalLeft(interval), m_interval(interval), m_runTime(runTime),
      m_label(label)
{
}

void IAction::Update(float elapsed)
{
    // The update in which the delay runs out does not step; the next one does.
    if (m_delay > 0) {
        m_delay -= elapsed;
        return;
    }
    if (Step(elapsed))
        return;
    if (!m_repeat) {
        Finish();
        return;
    }
    if (m_intervalLeft > 0) {
        m_intervalLeft -= elapsed;
        return;
    }
    // The interval has run out. A countdown that lands exactly on 0 counts as run out
    // too; otherwise such an action (and every action with interval 0) would never run
    // again and stay in its timer for ever. The overshoot carries into the delay, so the
    // next update steps at once.
    m_delay = m_intervalLeft;
    m_intervalLeft = 0;
    if (m_runTime < 0)
        m_runTime = 0;
    Reset();
}

bool IAction::Step(float elapsed)
{
    if (m_runTime == kEndlessRunTime)
        return true;
    if (m_runTime >= 0) {
        m_runTime -= elapsed;
        return true;
    }
    return false;
}

void IAction::Reset()
{
    m_intervalLeft = m_interval;
}

void IAction::Finish()
{
    FinishCallback callback = std::move(m_finish);
    m_finish = nullptr;
    // The callback may destroy this action: nothing of it is touched afterwards.
    if (callback)
        callback();
}

} // namespace Quarnel
