#include "Quarnel/Scene/CompositionSequence.h"

#include "Quarnel/Core/RenderContext.h"
#include "Quarnel/Scene/AnimationEffectorEx.h"
#include "Quarnel/Scene/EntityManager.h"

#include <algorithm>

namespace Quarnel {

CCompositionSequence::CCompositionSequence() : CCompositionElement(nullptr)
{
    Stop();
}

CCompositionSequence::~CCompositionSequence()
{
    CElementList children;
    children.swap(m_children);
    CEntityManager* manager = GetEntityManager();
    for (const std::shared_ptr<CCompositionElement>& child : children) {
        child->m_owner = nullptr;
        // An attached child sits in the render list; it leaves it here, so no list keeps it
        // once it is deleted from inside the manager's own deletion of this sequence.
        if (manager)
            manager->RemoveFromRenderList(child.get());
    }
}

template <typename F> void CCompositionSequence::ForEachChild(bool lastFirst, F f)
{
    // The outermost walk reuses one buffer; a walk started from inside it (an end action
    // that plays or rewinds this sequence) takes its own.
    CElementList local;
    CElementList& walk = m_walking ? local : m_walkBuffer;
    const bool wasWalking = m_walking;
    m_walking = true;
    walk.assign(m_children.begin(), m_children.end());
    if (lastFirst) {
        for (size_t i = walk.size(); i-- > 0;)
            f(*walk[i]);
    } else {
        for (size_t i = 0; i < walk.size(); ++i)
            f(*walk[i]);
    }
    m_walking = wasWalking;
    walk.clear(); // elements removed meanwhile are deleted here
}

bool CCompositionSequence::AddElement(CCompositionElement* element)
{
    if (!element || element->m_owner)
        return false;
    // Nor this sequence, nor one of the sequences that own it: the ownership would loop.
    for (CCompositionElement* up = this; up; up = up->m_owner)
        if (up == element)
            return false;
    if (CEntityManager* manager = GetEntityManager()) {
        if (manager->Owns(element) && !manager->RemoveFromEntityList(element))
            return false; // adopted: the manager keeps it
    }
    std::shared_ptr<CCompositionElement> shared = element->weak_from_this().lock();
    if (!shared)
        shared.reset(element); // the first owner; a walk's copy may still hold an older one
    element->m_owner = this;
    m_children.push_back(std::move(shared));
    return true;
}

void CCompositionSequence::RemoveElement(CCompositionElement* element)
{
    CElementList dropped;
    for (auto it = m_children.begin(); it != m_children.end();) {
        if (it->get() == element) {
            dropped.push_back(std::move(*it));
            it = m_children.erase(it);
        } else {
            ++it;
        }
    }
    if (dropped.empty())
        return;
    element->m_owner = nullptr;
    // Nor may it keep its own link: a walk that still holds it may hand it to another
    // sequence, and its old parent goes with this one.
    element->SetParentElement(nullptr);
    // Siblings chained to it must not keep a pointer to an element that may be deleted.
    for (const std::shared_ptr<CCompositionElement>& child : m_children)
        if (child->m_transformParent == element)
            child->SetParentElement(nullptr);
    // Deleted here, unless a walk still holds it.
}

void CCompositionSequence::RegisterParentInfo(const std::string& childName, const std::string& parentName)
{
    if (childName.empty() || parentName.empty() || childName == parentName)
        return;
    m_parentInfos[childName] = parentName;
}

CCompositionElement* CCompositionSequence::GetElementByName(const std::string& name) const
{
    for (const std::shared_ptr<CCompositionElement>& child : m_children)
        if (child->GetName() == name)
            return child.get();
    return nullptr;
}

void CCompositionSequence::ResolveParentInfos()
{
    if (m_parentInfos.empty())
        return;
    for (const auto& info : m_parentInfos) {
        CCompositionElement* child = GetElementByName(info.first);
        CCompositionElement* parent = GetElementByName(info.second);
        if (child && parent)
            child->SetParentElement(parent);
    }
    m_parentInfos.clear();
}

void CCompositionSequence::ExtendChildDurations()
{
    if (!m_hasDuration)
        return;
    for (const std::shared_ptr<CCompositionElement>& child : m_children) {
        CAnimationEffectorEx* effector = child->GetEffector();
        if (effector->GetAnimationTime() < m_duration)
            effector->SetAnimationTime(m_duration);
    }
}

void CCompositionSequence::Restart()
{
    ResolveParentInfos();
    ExtendChildDurations();
    Rewind(false);
    Go();
}

void CCompositionSequence::Play()
{
    Restart();
}

void CCompositionSequence::PlayWithDelay(float delay)
{
    m_delay = delay;
    m_delayActive = true;
    Restart();
}

void CCompositionSequence::PlayFrom(float from, float to)
{
    m_time = from;
    m_stopTime = to;
    if (m_ownPause)
        Resume();
    Rewind(m_time);
    Go();
}

void CCompositionSequence::Resume()
{
    if (m_ownPause) {
        m_ownPause = false;
        return;
    }
    Restart();
}

void CCompositionSequence::SetDuration(float duration)
{
    m_duration = duration;
    m_hasDuration = true;
}

void CCompositionSequence::SetSpeed(float speed)
{
    if (speed == m_speed)
        return;
    m_speed = speed;
    m_speedSet = true;
}

void CCompositionSequence::Rewind(bool toEnd)
{
    RewindElement(toEnd);
    ForEachChild(false, [toEnd](CCompositionElement& child) { child.Rewind(toEnd); });
    m_time = toEnd ? m_duration : 0.0f;
}

void CCompositionSequence::Rewind(float time)
{
    // An end action run by the update below may drop this sequence from its owner.
    const std::shared_ptr<CCompositionElement> keep = weak_from_this().lock();
    GetEffector()->SetCurrentTime(time);
    // The whole update at 0 s: a clock already past the end or at the stop time takes
    // effect now, not one frame later.
    Update(0.0f);
    GetEffector()->Go();
    ForEachChild(false, [time](CCompositionElement& child) { child.Rewind(time); });
    m_time = std::min(time, m_duration);
}

void CCompositionSequence::InvalidateTransform(bool dirty)
{
    CCompositionElement::InvalidateTransform(dirty);
    if (dirty)
        for (const std::shared_ptr<CCompositionElement>& child : m_children)
            child->InvalidateTransform(true);
}

void CCompositionSequence::SetVisible(bool visible)
{
    if (GetParentElement())
        CCompositionElement::SetVisible(visible);
    else
        CEntity::SetVisible(visible);
}

void CCompositionSequence::OnAttached()
{
    // An owned sequence belongs to its owner alone: registering it too would delete it twice.
    if (m_registered || m_owner)
        return;
    m_registered = true;
    if (CEntityManager* manager = GetEntityManager())
        manager->AddEntity(this);
}

void CCompositionSequence::RunEndAction()
{
    // Held for the call: the action may replace itself.
    CPointer<CEndAction> action = m_endAction;
    if (action)
        action->Invoke(this);
}

void CCompositionSequence::Update(float elapsed)
{
    if (m_delayActive) {
        m_delay -= elapsed;
        if (m_delay > 0.0f)
            return;
        m_delayActive = false;
    }
    if (m_ownPause)
        return;
    UpdateElement(elapsed);
    if (m_speedSet)
        elapsed *= m_speed;
    if (!IsElementActive())
        return;
    if (m_hasDuration) {
        m_time += elapsed;
        if (m_time > m_duration) {
            if (m_cyclic) {
                ForEachChild(false, [](CCompositionElement& child) { child.Rewind(false); });
                m_time = 0.0f;
                Go();
            } else if (m_destroyOnEnd) {
                RunEndAction();
                Destroy();
            } else {
                Stop();
                RunEndAction();
            }
            return;
        }
        if (m_stopTime != -1.0f && m_time >= m_stopTime) {
            m_stopTime = -1.0f;
            m_ownPause = true;
        }
    }
    ResolveParentInfos();
    ForEachChild(false, [elapsed](CCompositionElement& child) {
        if (child.IsAlive() && !child.IsPaused())
            child.Update(elapsed);
    });
}

void CCompositionSequence::Render()
{
    // An owned sequence draws only from its owner's pass; a hidden one (its own visible
    // flag, which its life-time window also switches) draws nothing.
    if (!MayDraw() || !GetOwnVisible())
        return;
    ResolveParentInfos();
    UpdateWorldTransform();
    CRenderContext* context = CRenderContext::Current();
    if (context && m_transformStamp == context->GetFrame())
        for (const std::shared_ptr<CCompositionElement>& child : m_children)
            child->InvalidateTransform(true);
    const float combined = GetScrOpacity() * GetOpacityFactor();
    if (GetOpacityFactor() < 0.01f || (m_considerParentOpacity && combined < 0.01f))
        return;
    BeginClipping();
    const bool wasDrawing = m_drawingChildren;
    m_drawingChildren = true;
    ForEachChild(true, [this, combined](CCompositionElement& child) {
        if (!child.IsElementActive() || !child.IsAlive())
            return;
        if (m_considerParentOpacity)
            child.SetOpacityFactor(combined);
        if (IsUsingBlendColor())
            child.SetBlendColor(GetBlendColor());
        child.Render();
    });
    m_drawingChildren = wasDrawing;
    EndClipping(); // only when clipping is enabled
}

} // namespace Quarnel
