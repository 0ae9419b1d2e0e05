/*
 * Picks the topmost object under a point in one pass, leaving the pixel test for last.
 */
#include "Quarnel/GUI/GameObjectHitTest.h"

#include "Quarnel/Core/Engine.h"
#include "Quarnel/GUI/GameObjectBase.h"
#include "Quarnel/Render/PixelHitTest.h"

namespace Quarnel {

CGameObjectBase* TopObjectAt(float x, float y, const std::vector<CGameObjectBase*>& objects,
                             const std::set<std::string>& ignored)
{
    HGE* kit = PelfroFramework::GetEngineKit();
    if (!kit)
        return nullptr;
    CGameObjectBase* best = nullptr;
    for (CGameObjectBase* object : objects) {
        // Liveness comes first: the list may hold deleted objects, and the other checks read
        // through the pointer.
        if (!PelfroFramework::CEntity::IsLiveAddress(object) || !object->IsVisible() ||
            !(object->GetScrOpacity() > 0.0f) || ignored.count(object->GetName()))
            continue;
        // An object that cannot beat the current best is never pixel-tested.
        if (best && object->GetScrZ() <= best->GetScrZ())
            continue;
        if (object->GetAnimation() && IsEntityPixelHit(kit, *object, *object->GetAnimation(), x, y))
            best = object;
    }
    return best;
}

} // namespace Quarnel
