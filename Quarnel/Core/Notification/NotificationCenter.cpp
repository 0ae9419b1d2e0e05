/*
 * Supplies what does not depend on how handlers are stored: the single instance, and two
 * conveniences that wrap their arguments in objects and pass them to the virtual AddObserver and
 * Post.
 */
#include "Quarnel/Core/Notification/NotificationCenter.h"

#include "Quarnel/Core/Notification/Notification.h"
#include "Quarnel/Core/Notification/NotificationCenterImpl.h"
#include "Quarnel/Core/ScriptInvocationArg.h"

namespace Quarnel {

CNotificationCenter* CNotificationCenter::Instance()
{
    // Lives to the end of the program: held by this pointer's reference, never released.
    static CPointer<CNotificationCenter>* center = new CPointer<CNotificationCenter>(new CNotificationCenterImpl());
    return center->Get();
}

void CNotificationCenter::AddObserver(const std::string& functionName, const std::string& name, CRefCounter* object)
{
    CPointer<Invoker> invoker(new CScriptInvocationArg<CNotification*>(functionName));
    AddObserver(invoker.Get(), name, object);
}

void CNotificationCenter::PostNotification(const std::string& name, CRefCounter* object)
{
    // The new notification has count 0; this first reference keeps a handler that takes and drops
    // its own from deleting it mid-delivery.
    CPointer<CNotification> notification(CNotification::Create(name, object));
    Post(notification.Get());
}

} // namespace Quarnel
