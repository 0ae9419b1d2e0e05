/*
 * Decides whether a notification passes one observer's filters and hands it to the invoker;
 * Deliver itself checks neither the filters nor the removed mark.
 */
#include "Quarnel/Core/Notification/NotificationHandler.h"

#include "Quarnel/Core/Notification/Notification.h"

namespace Quarnel {

CNotificationHandler::CNotificationHandler(Invoker* invoker, const std::string& nameFilter, CRefCounter* objectFilter)
    : m_invoker(invoker), m_nameFilter(nameFilter), m_objectFilter(objectFilter)
{
}

bool CNotificationHandler::Matches(const CNotification& notification) const
{
    if (!m_nameFilter.empty() && m_nameFilter != notification.GetName())
        return false;
    // With an object filter set, a notification without an object does not match.
    return !m_objectFilter || m_objectFilter == notification.GetObject();
}

void CNotificationHandler::Deliver(CNotification* notification)
{
    if (m_invoker)
        m_invoker->Invoke(notification);
}

} // namespace Quarnel
