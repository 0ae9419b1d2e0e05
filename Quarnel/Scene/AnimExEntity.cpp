/*
 * Forwards script calls to the base entity, its animation and the resource lookup.
 */
#include "Quarnel/Scene/AnimExEntity.h"

#include "Kit/hgeAnimation.h"
#include "Quarnel/Scene/SceneResources.h"

namespace Quarnel {

void CAnimExEntity::SetAnimRef(const std::string& name)
{
    SetAnimationRef(GetSceneResources().GetAnimation(name));
}

void CAnimExEntity::SetColor(DWORD color)
{
    if (!m_animation)
        return;
    m_animation->SetColor(color);
    // m_restoreColor is not changed, so the next Render gives the animation's vertices that older
    // colour again.
    m_drawColor = color;
}

void CAnimExEntity::SetScaleXY(float x, float y)
{
    SetScaleX(x);
    SetScaleY(y);
}

} // namespace Quarnel
