#pragma once
// Scheduled callbacks, advanced by the timer's owner. Update steps the actions in the
// order added, over a copy of the list: actions added during the pass wait for the next
// one, and an action removed during the pass (finished, or the timer cleared by a
// callback) still gets its update in this pass. The returned action may be kept; it
// leaves the list when it finishes or the timer is cleared. Main thread only.

#include "Quarnel/Core/Timer/IAction.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

namespace Quarnel {

class Timer
{
public:
    using ActionPtr = std::shared_ptr<IAction>;

    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // An Action. A run time of -1 means one run (it becomes 0); kEndlessRunTime runs in
    // every update. The name labels the action; the flag has no effect.
    ActionPtr Add(std::function<void()> callback, float delay, const std::string& name = std::string(),
                  bool repeat = false, float interval = 0.0f, float runTime = -1.0f, bool flag = false);
    // A TimeDependentAction that steps for the given time after its delay.
    ActionPtr Add(std::function<void(float)> callback, float time, float delay, const std::string& name,
                  bool repeat = false, float interval = 0.0f, float runTime = kEndlessRunTime, bool flag = false);

    void Update(float elapsed);
    // Removes every action without running it.
    void Clear();

    // For the owner, which skips Update while paused; the timer itself ignores it.
    bool IsPaused() const { return m_paused; }
    void SetPaused(bool paused) { m_paused = paused; }

    size_t GetActionCount() const { return m_actions.size(); }

    // Every timer gets a serial never used again: scripts may keep a timer after its owner
    // has gone, and their references (TimerHandle.h) tell it from a new timer made at the
    // same address.
    uint64_t GetSerial() const { return m_serial; }
    static bool IsLive(const Timer* timer, uint64_t serial);
    // Whether a timer exists at that address.
    static bool IsLive(const Timer* timer);

private:
    ActionPtr Append(ActionPtr action);

    std::list<ActionPtr> m_actions;
    bool m_paused = false;
    uint64_t m_serial;
};

} // namespace Quarnel

// Lua gets timer pointers as handles that carry the serial (TimerHandle.h). Declared here,
// so that a file converting timer pointers for Lua without that header does not build.
namespace luabind {
template <class T, class Enable> struct default_converter;
template <> struct default_converter<Quarnel::Timer*, void>;
template <> struct default_converter<Quarnel::Timer* const, void>;
} // namespace luabind
