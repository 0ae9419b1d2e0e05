/*
 * Forwards construction, updating and rendering of the game's scene object straight to the
 * engine's base class, adding no state or steps of its own.
 */
#include "src/Base/GameObject/GameObject.h"

CGameObject::CGameObject(const std::string& name, Quarnel::CAnimation* animation, float x, float y, float z,
                         float angle, float scaleX, float scaleY)
    : Quarnel::CGameObjectBase(name, animation, x, y, z, angle, scaleX, scaleY)
{
}

CGameObject::~CGameObject() = default;

void CGameObject::Update(float elapsed)
{
    Quarnel::CGameObjectBase::Update(elapsed);
}

void CGameObject::Render()
{
    Quarnel::CGameObjectBase::Render();
}
