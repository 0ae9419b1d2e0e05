/*
 * Keeps handlers in the order they were added; Post delivers from a copy, so RemoveObserver both
 * erases handlers and marks them for a delivery already running.
 */
#pragma once
// The notification center's implementation: an ordered list of handlers.

#include "Quarnel/Core/Notification/NotificationCenter.h"
#include "Quarnel/Core/Notification/NotificationHandler.h"

#include <vector>

namespace Quarnel {

class CNotificationCenterImpl : public CNotificationCenter
{
public:
    using CNotificationCenter::AddObserver;

    void Post(CNotification* notification) override;
    void AddObserver(Invoker* invoker, const std::string& name, CRefCounter* object) override;
    void RemoveObserver(CRefCounter* object) override;

    // Erased handlers no longer count, even while a running Post still holds them.
    size_t GetHandlerCount() const { return m_handlers.size(); }

private:
    std::vector<CPointer<CNotificationHandler>> m_handlers;
};

} // namespace Quarnel
