#pragma once
// A node of the element tree: an input responder with children, placed by position,
// scale, anchor and angle. Its world transform is cached and recomputed at most once per
// render-context stamp, and only when the element or its parent element changed.
// Children are drawn in ascending order values; equal values keep their list order.
// Reference counted through the virtual CRefCounter base. Main thread only.

#include "Quarnel/Core/AffineTransform.h"
#include "Quarnel/Core/Responder.h"
#include "Quarnel/Core/TreeBranch.h"

#include <cstdint>
#include <string>

namespace Quarnel {

class CElement : public CResponder, public CTreeBranch<CElement>
{
public:
    CElement() = default;
    ~CElement() override = default;

    // Updates every child in list order, paused ones included.
    virtual void Update(float elapsed);
    // Sorts the children when flagged, updates this transform, then updates and renders
    // every visible child, holding a reference on each while it runs.
    virtual void Render(int stamp);
    virtual bool HitTest(float x, float y);
    // Recomputes the world transform once per stamp: parent element first; only when this
    // element is dirty or its parent changed in this stamp.
    virtual void UpdateTransform(int stamp);

    // The parent when it is itself an element (a top-level element's parent is not).
    CElement* GetParentElement() const;

    int32_t GetOrder() const { return m_order; }
    // A changed order asks the parent element to re-sort its children.
    void SetOrder(int32_t order);

    void SetPosition(float x, float y);
    void SetScale(float x, float y);
    void SetAnchor(float x, float y);
    void SetAngle(float angle);
    void MarkTransformDirty() { m_transformDirty = true; }

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }
    float GetAngle() const { return m_angle; }
    const AffineTransform& GetWorldTransform() const { return m_worldTransform; }
    int32_t GetTransformStamp() const { return m_transformStamp; }
    bool IsTransformDirty() const { return m_transformDirty; }

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool IsPaused() const { return m_paused; }
    void SetPaused(bool paused) { m_paused = paused; }
    bool IsHitTestDisabled() const { return m_hitTestDisabled; }
    void SetHitTestDisabled(bool disabled) { m_hitTestDisabled = disabled; }

private:
    bool m_transformDirty = true;
    bool m_hitTestDisabled = false;
    std::string m_name;
    bool m_visible = true;
    bool m_paused = false;
    float m_x = 0.0f, m_y = 0.0f;
    float m_scaleX = 1.0f, m_scaleY = 1.0f;
    float m_anchorX = 0.0f, m_anchorY = 0.0f;
    AffineTransform m_worldTransform;
    int32_t m_order = 0;
    float m_angle = 0.0f;
    int32_t m_transformStamp = 0;
};

} // namespace Quarnel
