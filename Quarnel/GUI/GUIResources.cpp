/*
 * Hands out the manager last set here, or the process's own instance while the pointer is null.
 */
#include "Quarnel/GUI/GUIResources.h"

#include "Quarnel/Render/ResourceManager.h"

namespace Quarnel {

namespace {
CResourceManager* g_manager = nullptr;
}

CResourceManager& GetGUIResourceManager()
{
    return g_manager ? *g_manager : *CResourceManager::Instance();
}

void SetGUIResourceManager(CResourceManager* manager)
{
    g_manager = manager;
}

} // namespace Quarnel
