#include "src/Base/Factory/Factory.h"

#include "src/Base/GameObject/GameObject.h"

namespace Quarnel {

CFactory::~CFactory() = default;

CGameObjectBase* CFactory::Create(const std::string& name, CAnimation* animation, float x, float y, float z,
                                  float angle, float scaleX, float scaleY)
{
    // Registers itself with the entity manager, its owner.
    return new CGameObject(name, animation, x, y, z, angle, scaleX, scaleY);
}

} // namespace Quarnel
