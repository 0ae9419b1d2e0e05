/*
 * Fulfils the engine's manager calls with the scene's own entity manager, live object counter and
 * string table. The class keeps no state: the engine passes the manager into each call that works
 * on it.
 */
#include "Quarnel/Scene/SceneEngineManagers.h"

#include "Quarnel/Saving/StringTable.h"
#include "Quarnel/Scene/CountBase.h"
#include "Quarnel/Scene/EntityManager.h"

namespace Quarnel {

CEntityManager* CSceneEngineManagers::CreateEntityManager()
{
    return new CEntityManager(); // owned by the engine, which hands it back to DeleteEntityManager
}

void CSceneEngineManagers::UpdateEntities(CEntityManager* manager, float elapsed)
{
    // The manager must not be null here or in RenderEntities.
    manager->Update(elapsed);
}

void CSceneEngineManagers::RenderEntities(CEntityManager* manager)
{
    manager->Render();
}

void CSceneEngineManagers::DeleteEntityManager(CEntityManager* manager)
{
    delete manager;
}

int CSceneEngineManagers::LiveEntityCount()
{
    return PelfroFramework::CCountBase::GetLiveCount();
}

std::string CSceneEngineManagers::LocalizedText(const std::string& key)
{
    return StringTable::Instance().GetString(key);
}

} // namespace Quarnel
