#pragma once
// Maker of game objects by name. The returned object belongs to the entity manager.

#include <string>

namespace Quarnel {

class CAnimation;
class CGameObjectBase;

class CFactoryBase
{
public:
    virtual ~CFactoryBase() = default;
    virtual CGameObjectBase* Create(const std::string& name, CAnimation* animation, float x, float y, float z,
                                    float angle, float scaleX, float scaleY) = 0;
};

} // namespace Quarnel
