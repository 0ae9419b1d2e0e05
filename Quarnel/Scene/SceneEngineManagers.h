#pragma once
// The engine's managers as far as the scene layer reaches: the entity manager and the
// string table's texts; no audio. An application of this layer installs it on its engine
// (CEngine::InstallManagers) before Startup; the audio layer extends it.

#include "Quarnel/Core/EngineManagers.h"

namespace Quarnel {

class CSceneEngineManagers : public PelfroFramework::CEngineManagers
{
public:
    CEntityManager* CreateEntityManager() override;
    void UpdateEntities(CEntityManager* manager, float elapsed) override;
    void RenderEntities(CEntityManager* manager) override;
    void DeleteEntityManager(CEntityManager* manager) override;
    int LiveEntityCount() override;

    std::string LocalizedText(const std::string& key) override;
};

} // namespace Quarnel
