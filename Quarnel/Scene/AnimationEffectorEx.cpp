#include "Quarnel/Scene/AnimationEffectorEx.h"

#include "Quarnel/Scene/CompositionElement.h"

namespace Quarnel {

bool g_insideComposition = false;

void CAnimationEffectorEx::PlayAt(float delay)
{
    m_delay = delay;
    m_delayActive = true;
    if (!GetParent())
        return;
    PrepareKeys();
    // The plain forms: the life-time window takes effect when the delay is over, so the
    // target keeps its visibility while it waits.
    if (GetMode() & PelfroFramework::kEffectorBackwards)
        CAnimationEffector::SetToFinish();
    else
        CAnimationEffector::SetToStart();
    Go();
}

void CAnimationEffectorEx::SetLifeTime(float from, float to)
{
    m_lifeTimeActive = true;
    m_lifeFrom = from;
    m_lifeTo = to;
    if (to > GetAnimationTime())
        SetAnimationTime(to);
}

void CAnimationEffectorEx::SetToStart()
{
    CAnimationEffector::SetToStart();
    ApplyLifeTime();
}

void CAnimationEffectorEx::SetToFinish()
{
    CAnimationEffector::SetToFinish();
    ApplyLifeTime();
}

void CAnimationEffectorEx::ApplyLifeTime()
{
    PelfroFramework::CEntity* target = GetParent();
    if (!m_lifeTimeActive || !target)
        return;
    const float time = GetCurrentTime();
    const bool inside = m_lifeFrom <= time && time <= m_lifeTo;
    // Only an element answers the composition's form; any other target is shown and
    // hidden as an entity.
    auto* element = g_insideComposition ? dynamic_cast<CCompositionElement*>(target) : nullptr;
    // For an entity, the qualified call below bypasses any override of SetVisible.
    if (element)
        element->SetVisible(inside);
    else if (inside != target->IsVisible())
        target->PelfroFramework::CEntity::SetVisible(inside);
}

void CAnimationEffectorEx::Update(float elapsed)
{
    if (!GetParent())
        return;
    if (m_delayActive) {
        // A delay of 0.5 with updates of 0.2 leaves 0.3, then 0.1; the third update falls through
        // and moves the clock.
        m_delay -= elapsed;
        if (m_delay > 0.0f)
            return;
        m_delayActive = false;
    }
    CAnimationEffector::Update(elapsed);
    ApplyLifeTime();
}

} // namespace Quarnel
