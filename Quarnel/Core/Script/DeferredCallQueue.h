#pragma once
// Calls that wait for the next access to the Lua state: the script host runs them before
// every access, in the order they were posted. Calls posted while a run is in progress wait
// for the next run; a call that throws is logged as an Error row and the run goes on.
// Main thread only; created on first use, destroyed at exit.

#include <functional>
#include <vector>

class DeferredCallQueue
{
public:
    using Call = std::function<void()>;

    static DeferredCallQueue& Instance();

    void Post(const Call& call);
    void RunPending();
    bool IsEmpty() const { return m_calls.empty(); }

private:
    std::vector<Call> m_calls;
};

// Posts a module's script registration function; returns true.
bool PostScriptRegistration(bool (*registerFunction)());
