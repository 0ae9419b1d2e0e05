#include "Quarnel/Core/Timer/Timer.h"

#include "Quarnel/Core/Timer/Action.h"
#include "Quarnel/Core/Timer/TimeDependentAction.h"

#include <unordered_map>
#include <vector>

namespace Quarnel {

namespace {

// Timers in existence by address with their serials; main thread only, like the timers.
std::unordered_map<const Timer*, uint64_t>& LiveTimers()
{
    static std::unordered_map<const Timer*, uint64_t> timers;
    return timers;
}

uint64_t g_nextSerial = 1;

} // namespace

Timer::Timer() : m_serial(g_nextSerial++)
{
    LiveTimers()[this] = m_serial;
}

Timer::~Timer()
{
    LiveTimers().erase(this);
    Clear();
}

bool Timer::IsLive(const Timer* timer)
{
    return LiveTimers().count(timer) != 0;
}

bool Timer::IsLive(const Timer* timer, uint64_t serial)
{
    auto it = LiveTimers().find(timer);
    return it != LiveTimers().end() && it->second == serial;
}

Timer::ActionPtr Timer::Add(std::function<void()> callback, float delay, const std::string& name, bool repeat,
                            float interval, float runTime, bool /*flag*/)
{
    if (runTime == -1.0f)
        runTime = 0.0f;
    return Append(std::make_shared<Action>(std::move(callback), delay, repeat, interval, runTime, name));
}

Timer::ActionPtr Timer::Add(std::function<void(float)> callback, float time, float delay, const std::string& name,
                            bool repeat, float interval, float runTime, bool /*flag*/)
{
    return Append(
        std::make_shared<TimeDependentAction>(std::move(callback), time, delay, repeat, interval, runTime, name));
}

Timer::ActionPtr Timer::Append(ActionPtr action)
{
    auto entry = m_actions.insert(m_actions.end(), action);
    // Erases exactly this entry; fired at most once, by the action or by Clear.
    action->SetFinishCallback([this, entry]() { m_actions.erase(entry); });
    return action;
}

void Timer::Update(float elapsed)
{
    // A callback may clear this timer or destroy its owner (and so the timer): the pass
    // works on its own copy and touches nothing of the timer after taking it.
    std::vector<ActionPtr> pass(m_actions.begin(), m_actions.end());
    for (const ActionPtr& action : pass)
        action->Update(elapsed);
}

void Timer::Clear()
{
    while (!m_actions.empty()) {
        ActionPtr first = m_actions.front();
        if (first->HasFinishCallback())
            first->Finish();
        else
            m_actions.pop_front();
    }
}

} // namespace Quarnel
