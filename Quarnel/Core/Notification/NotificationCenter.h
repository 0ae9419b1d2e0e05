#pragma once
// The publish/subscribe hub: notifications carry a name and an optional object and reach
// the observers whose filters match, in the order the observers were added. Handlers may
// be added and removed during a delivery: one added then waits for the next notification,
// one removed is not called again. Not visible to scripts. Main thread only.

#include "Quarnel/Core/InvocationArg.h"
#include "Quarnel/Core/RefCounter.h"

#include <string>

namespace Quarnel {

class CNotification;

class CNotificationCenter : public CRefCounter
{
public:
    using Invoker = CInvocationArg<CNotification*>;

    // The one center, made on first use and never destroyed.
    static CNotificationCenter* Instance();

    // Nothing is delivered for a null notification or one with an empty name.
    virtual void Post(CNotification* /*notification*/) {}
    // Observes with the Lua function of that name (called with the notification).
    virtual void AddObserver(const std::string& functionName, const std::string& name, CRefCounter* object);
    // A null invoker is ignored; there is no duplicate check.
    virtual void AddObserver(Invoker* /*invoker*/, const std::string& /*name*/, CRefCounter* /*object*/) {}
    // Removes every handler whose invoker's target is the object (never script handlers).
    virtual void RemoveObserver(CRefCounter* /*object*/) {}

    // Makes the notification and posts it, holding it for the post.
    void PostNotification(const std::string& name, CRefCounter* object);
};

} // namespace Quarnel
