/*
 * Constructs effectors marked for DestroyEffectors, not visible but still active.
 */
#include "Quarnel/Scene/Effector.h"

namespace PelfroFramework {

CEffector::CEffector()
{
    MarkAsEffector();
    CEntity::SetVisible(false);
    SetActive(true);
}

} // namespace PelfroFramework
