#pragma once
// The key-frame effector that scripts make: it puts itself into the entity manager when
// constructed (pending list, then OnCreated), so the manager owns it from birth, also when
// a script constructor made it (the script object then only refers to it). Main thread
// only.

#include "Quarnel/Scene/AnimationEffectorEx.h"

#include <string>

namespace Quarnel {

class CAutoRegisterAnimationEffector : public CAnimationEffectorEx
{
public:
    CAutoRegisterAnimationEffector();

    using CEntity::AttachTo;
    // The entity of that full name (adopted entities only); a name that finds none writes
    // the warning "Attaching to a NULL object" and leaves the effector where it is.
    void AttachTo(const std::string& entityName);
};

} // namespace Quarnel
