#include "Quarnel/Scene/AutoRegisterEntity.h"

#include "Quarnel/Scene/EntityManager.h"

namespace Quarnel {

CAutoRegisterEntity::CAutoRegisterEntity()
{
    // OnCreated is called from the base constructor's completed part only, so a derived
    // class's override is not reached here, as for every auto-registered entity.
    if (CEntityManager* manager = GetEntityManager())
        manager->AddEntity(this);
}

} // namespace Quarnel
