#pragma once
// The game's maker of game objects: every object the engine's screens and the play field
// create is a CGameObject. The application owns the one factory. Main thread only.

#include "Quarnel/Core/FactoryBase.h"

namespace Quarnel {

class CFactory : public CFactoryBase
{
public:
    ~CFactory() override;
    // A new CGameObject with exactly these arguments (the angle in radians); it takes the
    // animation over and belongs to the entity manager. The caller lists and attaches it.
    CGameObjectBase* Create(const std::string& name, CAnimation* animation, float x, float y, float z, float angle,
                            float scaleX, float scaleY) override;
};

} // namespace Quarnel
