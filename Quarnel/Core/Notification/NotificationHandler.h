#pragma once
// One observer of the notification center: what to call and which notifications it
// wants. An empty name filter takes every name; no object filter takes every object (the
// filter is compared by identity and holds no reference).

#include "Quarnel/Core/InvocationArg.h"
#include "Quarnel/Core/Pointer.h"

#include <string>

namespace Quarnel {

class CNotification;

class CNotificationHandler : public CRefCounter
{
public:
    using Invoker = CInvocationArg<CNotification*>;

    CNotificationHandler(Invoker* invoker, const std::string& nameFilter, CRefCounter* objectFilter);

    bool Matches(const CNotification& notification) const;
    void Deliver(CNotification* notification);

    Invoker* GetInvoker() const { return m_invoker.Get(); }
    // Set when the center drops the handler, so a delivery already under way skips it.
    void MarkRemoved() { m_removed = true; }
    bool IsRemoved() const { return m_removed; }

private:
    CPointer<Invoker> m_invoker;
    std::string m_nameFilter;
    CRefCounter* m_objectFilter;
    bool m_removed = false;
};

} // namespace Quarnel
