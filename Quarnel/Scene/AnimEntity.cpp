/*
 * Draws one animation that is either owned or borrowed; m_ownsAnimation decides whether
 * ReleaseAnimation, run by the setters and the destructor, deletes it.
 */
#include "Quarnel/Scene/AnimEntity.h"

#include "Kit/hgeAnimation.h"
#include "Quarnel/Render/ColorString.h"

namespace PelfroFramework {

CAnimEntity::~CAnimEntity()
{
    ReleaseAnimation();
}

void CAnimEntity::ReleaseAnimation()
{
    if (m_ownsAnimation)
        delete m_animation;
    m_animation = nullptr;
    m_ownsAnimation = false;
}

void CAnimEntity::SetAnimationCopy(const hgeAnimation& animation)
{
    // Copy first: the source may be the animation this entity owns.
    auto* copy = new hgeAnimation(animation); // owned
    ReleaseAnimation();
    m_animation = copy;
    m_ownsAnimation = true;
    m_drawColor = m_restoreColor = copy->GetColor(0);
}

void CAnimEntity::SetAnimationRef(hgeAnimation* animation)
{
    if (animation == m_animation && !m_ownsAnimation)
        return;
    ReleaseAnimation();
    m_animation = animation;
    // A null animation leaves both colours as they were.
    if (animation)
        m_drawColor = m_restoreColor = animation->GetColor(0);
}

void CAnimEntity::Update(float elapsed)
{
    if (m_animation)
        m_animation->Update(elapsed);
}

void CAnimEntity::Render()
{
    if (!m_animation)
        return;
    // The tint is stored in the animation itself, which others may share when it is not owned, so
    // it lasts for this one draw and m_restoreColor is put back afterwards.
    m_animation->SetColor(Quarnel::ScaleAlpha(m_drawColor, GetScrOpacity()));
    SScreenTransform t = GetScrTransform();
    m_animation->RenderEx(t.x, t.y, t.angle, t.scaleX, t.scaleY);
    m_animation->SetColor(m_restoreColor);
}

} // namespace PelfroFramework
