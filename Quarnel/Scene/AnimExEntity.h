#pragma once
// The script class "AnimEntity": an animation entity whose script setters reach the
// animation. Made by "CreateAnimationEntity" (owned by the entity manager) or by the script
// constructor (owned by its script object until registered). Main thread only.

#include "Quarnel/Scene/AnimEntity.h"

namespace Quarnel {

class CAnimExEntity : public PelfroFramework::CAnimEntity
{
public:
    // The resource manager's animation of that name, not owned; none when there is none.
    void SetAnimRef(const std::string& name);
    // The colour goes into the animation's four vertices and into the draw colour.
    void SetColor(DWORD color);
    void SetScaleXY(float x, float y);
};

} // namespace Quarnel
