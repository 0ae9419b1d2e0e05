#pragma once
// An action that runs for a span of time: its callback receives the elapsed time of every
// update while the time left lasts.

#include "Quarnel/Core/Timer/IAction.h"

namespace Quarnel {

class TimeDependentAction : public IAction
{
public:
    using Callback = std::function<void(float)>;

    TimeDependentAction(Callback callback, float time, float delay, bool repeat, float interval, float runTime,
                        const std::string& label);

    bool Step(float elapsed) override;
    void Reset() override;

    float GetTimeLeft() const { return m_timeLeft; }
    float GetTime() const { return m_time; }

private:
    Callback m_callback;
    float m_timeLeft;
    float m_time;
};

} // namespace Quarnel
