/*
 * Enters a new effector in the entity manager as it is constructed and lets it be attached by
 * entity name.
 */
#include "Quarnel/Scene/AutoRegisterAnimationEffector.h"

#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Scene/EntityManager.h"

namespace Quarnel {

CAutoRegisterAnimationEffector::CAutoRegisterAnimationEffector()
{
    if (CEntityManager* manager = GetEntityManager())
        manager->AddEntity(this);
}

void CAutoRegisterAnimationEffector::AttachTo(const std::string& entityName)
{
    // Having no manager counts as finding no entity and takes the warning path.
    CEntityManager* manager = GetEntityManager();
    PelfroFramework::CEntity* entity = manager ? manager->FindEntity(entityName) : nullptr;
    if (!entity) {
        CGameLog::Warning("Attaching to a NULL object");
        return;
    }
    CEntity::AttachTo(entity);
}

} // namespace Quarnel
