#include "Quarnel/Core/Script/DeferredCallQueue.h"

#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/HtmlText.h"

#include <exception>
#include <string>

DeferredCallQueue& DeferredCallQueue::Instance()
{
    static DeferredCallQueue queue;
    return queue;
}

void DeferredCallQueue::Post(const Call& call)
{
    m_calls.push_back(call);
}

void DeferredCallQueue::RunPending()
{
    if (m_calls.empty())
        return;
    // Run a detached batch: a call that reaches the script host runs this function again
    // and must find only calls posted after the batch began.
    std::vector<Call> batch;
    batch.swap(m_calls);
    for (Call& call : batch) {
        // One failing call must not drop the ones queued after it.
        try {
            if (call)
                call();
        } catch (const std::exception& e) {
            CGameLog::Error("Deferred call failed: " + EscapeHtml(e.what()));
        } catch (...) {
            CGameLog::Error("Deferred call failed: unknown exception");
        }
    }
}

bool PostScriptRegistration(bool (*registerFunction)())
{
    DeferredCallQueue::Instance().Post([registerFunction]() { registerFunction(); });
    return true;
}
