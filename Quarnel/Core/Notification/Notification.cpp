#include "Quarnel/Core/Notification/Notification.h"

namespace Quarnel {

CNotification* CNotification::Create(const std::string& name, CRefCounter* object)
{
    return new CNotification(name, object); // owned by the CPointers that take it
}

CNotification::CNotification(const std::string& name, CRefCounter* object) : m_name(name), m_object(object) {}

} // namespace Quarnel
