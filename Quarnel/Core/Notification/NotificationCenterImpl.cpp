#include "Quarnel/Core/Notification/NotificationCenterImpl.h"

#include "Quarnel/Core/Notification/Notification.h"

#include <algorithm>

namespace Quarnel {

void CNotificationCenterImpl::Post(CNotification* notification)
{
    if (!notification || notification->GetName().empty())
        return;
    // Walk a copy: a handler may add or remove handlers. The copy keeps every handler
    // alive for the walk; one removed meanwhile is skipped, as its target may be gone.
    std::vector<CPointer<CNotificationHandler>> handlers = m_handlers;
    for (const CPointer<CNotificationHandler>& handler : handlers) {
        if (!handler->IsRemoved() && handler->Matches(*notification))
            handler->Deliver(notification);
    }
}

void CNotificationCenterImpl::AddObserver(Invoker* invoker, const std::string& name, CRefCounter* object)
{
    if (!invoker)
        return;
    m_handlers.emplace_back(new CNotificationHandler(invoker, name, object));
}

void CNotificationCenterImpl::RemoveObserver(CRefCounter* object)
{
    if (!object)
        return;
    auto removed = std::stable_partition(m_handlers.begin(), m_handlers.end(),
                                         [object](const CPointer<CNotificationHandler>& handler) {
                                             return handler->GetInvoker()->GetTarget() != object;
                                         });
    for (auto it = removed; it != m_handlers.end(); ++it)
        (*it)->MarkRemoved();
    m_handlers.erase(removed, m_handlers.end());
}

} // namespace Quarnel
