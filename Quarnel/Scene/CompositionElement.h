#pragma once
// One animated picture of a composition. The element owns its animation (which may be none)
// and one key-frame effector, attached to the element as its child, that moves, turns,
// scales and fades it; the effector runs only from the element's own Update. The element
// draws its animation's quad through a cached 2x3 transform, rebuilt at most once per frame
// of the current render context (nothing is drawn without one) and chained to its
// transform parent, another element of the same sequence (not owned).
//
// An element belongs to at most one sequence, which owns it (a shared pointer, so a walk
// over the sequence's children keeps them alive); it is then drawn only by that sequence's
// pass, even when it is also in the entity manager's render list. Main thread only.

#include "Kit/HGE.h"
#include "Quarnel/Core/AffineTransform.h"
#include "Quarnel/Scene/Entity.h"

#include <memory>

namespace Quarnel {

class CAnimation;
class CAnimationEffectorEx;
class CCompositionSequence;

class CCompositionElement : public PelfroFramework::CEntity, public std::enable_shared_from_this<CCompositionElement>
{
public:
    // Takes ownership of the animation (null for none).
    explicit CCompositionElement(CAnimation* animation);
    ~CCompositionElement() override;

    void Update(float elapsed) override;
    void Render() override;

    virtual void InvalidateTransform(bool dirty);
    // The active flag: an inactive element neither animates nor draws.
    virtual void SetVisible(bool visible);
    // The effector and the animation to the time, or to the start or end.
    virtual void Rewind(float time);
    virtual void Rewind(bool toEnd);
    virtual void SetBlendColor(DWORD color);

    CAnimation* GetTexture() const { return m_animation.get(); }
    CAnimationEffectorEx* GetEffector() const { return m_effector.get(); }
    CCompositionElement* GetParentElement() const { return m_transformParent; }
    // A parent that would close a loop of transform parents is refused.
    void SetParentElement(CCompositionElement* parent);
    void SetHotSpot(float x, float y);
    void SetFrameSynchronizationActive(bool active) { m_frameSync = active; }
    bool IsFrameSynchronizationActive() const { return m_frameSync; }
    bool IsElementActive() const { return m_elementActive; }
    float GetOpacityFactor() const { return m_opacityFactor; }
    void SetOpacityFactor(float factor) { m_opacityFactor = factor; }
    bool IsUsingBlendColor() const { return m_useBlendColor; }
    DWORD GetBlendColor() const { return m_blendColor; }

    // The sequence that owns this element, or null.
    CCompositionSequence* GetOwnerSequence() const { return m_owner; }
    // Recomputes the world transform once per render-context frame; true when it was
    // rebuilt in this call.
    bool UpdateWorldTransform();
    const AffineTransform& GetWorldTransform() const { return m_worldTransform; }
    const hgeQuad& GetQuad() const { return m_quad; }

protected:
    // The element part of Update: the animation and the effector.
    void UpdateElement(float elapsed);
    // The element part of Rewind.
    void RewindElement(bool toEnd);
    void RewindElement(float time);
    // Draws the quad when an owner's pass (or none) asks.
    bool MayDraw() const;

private:
    friend class CCompositionSequence;

    void SynchronizeFrame();

    bool m_useBlendColor = false;
    bool m_transformDirty = true;
    std::unique_ptr<CAnimation> m_animation;
    std::unique_ptr<CAnimationEffectorEx> m_effector; // a child of this element
    CCompositionElement* m_transformParent = nullptr; // not owned
    float m_cachedX = 0.0f, m_cachedY = 0.0f;
    float m_cachedScaleX = 0.0f, m_cachedScaleY = 0.0f, m_cachedAngle = 0.0f;
    float m_hotX = 0.0f, m_hotY = 0.0f;
    int m_transformStamp = -1;
    AffineTransform m_worldTransform;
    AffineTransform m_localTransform;
    float m_opacityFactor = 1.0f;
    hgeQuad m_quad;
    bool m_elementActive = true;
    DWORD m_blendColor = 0;
    bool m_frameSync = false;
    CCompositionSequence* m_owner = nullptr; // set and cleared by the owning sequence
    HGE* m_hge;
};

} // namespace Quarnel
