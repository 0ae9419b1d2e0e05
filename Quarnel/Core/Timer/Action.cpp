#include "Quarnel/Core/Timer/Action.h"

namespace Quarnel {

Action::Action(Callback callback, float delay, bool repeat, float interval, float runTime, const std::string& label)
    : IAction(delay, repeat, interval, runTime, label), m_callback(std::move(callback))
{
}

bool Action::Step(float elapsed)
{
    if (!IAction::Step(elapsed))
        return false;
    if (m_callback) {
        // The callback may clear the timer and so release this action's last list entry;
        // the timer's update holds a reference until the pass is over.
        m_callback();
    }
    return true;
}

} // namespace Quarnel
