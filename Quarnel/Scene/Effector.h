#pragma once
// An invisible entity that animates its parent, which is always its target: without a
// parent an effector does nothing. Effectors are never drawn (the visible flag is off from
// construction) and CEntity::DestroyEffectors finds them among an entity's children. Main
// thread only.

#include "Quarnel/Scene/Entity.h"

namespace PelfroFramework {

class CEffector : public CEntity
{
public:
    CEffector();
};

} // namespace PelfroFramework
