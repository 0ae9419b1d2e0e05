#pragma once
// The game's own type of scene object (hidden objects, tools, decorations of levels and
// scripted screens). Everything it does is the engine's game object's; it registers itself
// with the entity manager, which owns it from construction on. Main thread only.

#include "Quarnel/GUI/GameObjectBase.h"

class CGameObject : public Quarnel::CGameObjectBase
{
public:
    // Takes the animation over; the angle is in radians.
    CGameObject(const std::string& name, Quarnel::CAnimation* animation, float x, float y, float z, float angle,
                float scaleX, float scaleY);
    ~CGameObject() override;

    void Update(float elapsed) override;
    void Render() override;
};
