#pragma once
// A callback scheduled on a Timer: it waits for its delay, then steps (runs its callback)
// once, for a run time, or endlessly, then leaves its timer or, when it repeats, waits for
// its interval and is re-armed. Update is driven by the timer that holds the action.

#include <functional>
#include <string>

namespace Quarnel {

// A run time that never ends.
constexpr float kEndlessRunTime = -8.0f;

class IAction
{
public:
    using FinishCallback = std::function<void()>;

    IAction(float delay, bool repeat, float interval, float runTime, const std::string& label);
    virtual ~IAction() = default;
    IAction(const IAction&) = delete;
    IAction& operator=(const IAction&) = delete;

    virtual void Update(float elapsed);
    // True while the action is running.
    virtual bool Step(float elapsed);
    virtual void Reset();

    // Set by the timer; fired at most once (the callback is taken out before it runs).
    void SetFinishCallback(FinishCallback callback) { m_finish = std::move(callback); }
    void Finish();
    bool HasFinishCallback() const { return static_cast<bool>(m_finish); }

    float GetDelay() const { return m_delay; }
    bool IsRepeat() const { return m_repeat; }
    float GetIntervalLeft() const { return m_intervalLeft; }
    float GetInterval() const { return m_interval; }
    float GetRunTime() const { return m_runTime; }
    const std::string& GetLabel() const { return m_label; }

protected:
    FinishCallback m_finish;
    float m_delay;
    bool m_repeat;
    float m_intervalLeft;
    float m_interval;
    float m_runTime;
    std::string m_label;
};

} // namespace Quarnel
