/*
 * Updates, orders and draws a tree of elements. Render passes one stamp down the tree, and
 * UpdateTransform uses it both to skip repeated work and to tell whether the parent was recomputed
 * in the same pass. The placement setters just store values and raise the dirty flag; the world
 * transform follows at a fresh stamp.
 */
#include "Quarnel/Core/Element.h"

#include <vector>

namespace Quarnel {

CElement* CElement::GetParentElement() const
{
    return dynamic_cast<CElement*>(GetParent());
}

void CElement::Update(float elapsed)
{
    // A copy: an update may change the list it runs over.
    std::vector<CPointer<CElement>> children(GetChildren().begin(), GetChildren().end());
    for (CPointer<CElement>& child : children)
        child->Update(elapsed);
}

void CElement::Render(int stamp)
{
    // Sorting comes before the copy below, so the copy holds the drawing order.
    SortChildrenIfNeeded();
    UpdateTransform(stamp);
    std::vector<CPointer<CElement>> children(GetChildren().begin(), GetChildren().end());
    for (CPointer<CElement>& child : children) {
        if (!child->IsVisible())
            continue;
        child->UpdateTransform(stamp);
        child->Render(stamp);
    }
}

bool CElement::HitTest(float, float)
{
    return false;
}

void CElement::SetOrder(int32_t order)
{
    if (order == m_order)
        return;
    m_order = order;
    if (CElement* parent = GetParentElement())
        parent->SetOrderDirty();
}

void CElement::SetPosition(float x, float y)
{
    m_x = x;
    m_y = y;
    m_transformDirty = true;
}

void CElement::SetScale(float x, float y)
{
    m_scaleX = x;
    m_scaleY = y;
    m_transformDirty = true;
}

void CElement::SetAnchor(float x, float y)
{
    m_anchorX = x;
    m_anchorY = y;
    m_transformDirty = true;
}

void CElement::SetAngle(float angle)
{
    m_angle = angle;
    m_transformDirty = true;
}

void CElement::UpdateTransform(int stamp)
{
    // A change made after this stamp's computation stays flagged until a later stamp. The stored
    // stamp starts at 0, so a first call with 0 would compute nothing.
    if (m_transformStamp == stamp)
        return;
    CElement* parent = GetParentElement();
    bool parentChanged = false;
    if (parent) {
        parent->UpdateTransform(stamp);
        parentChanged = parent->m_transformStamp == stamp;
    }
    if (!m_transformDirty && !parentChanged)
        return;

    m_transformDirty = false;
    m_transformStamp = stamp;
    AffineTransform m;
    float angle = m_angle;
    // Under a mirrored parent the rotation turns the other way.
    if (parent && parent->m_scaleX * parent->m_scaleY < 0.0f)
        angle = -angle;
    // Moving the anchor to the origin first makes it the fixed point of scale and rotation: anchor
    // (10, 0), scale 2 and position (100, 50) take local (15, 0) to (5, 0), (10, 0), then (110,
    // 50).
    if (m_anchorX != 0.0f || m_anchorY != 0.0f)
        m.Translate(-m_anchorX, -m_anchorY);
    if (m_scaleX != 1.0f || m_scaleY != 1.0f)
        m.Scale(m_scaleX, m_scaleY);
    if (angle != 0.0f)
        m.Rotate(angle);
    if (m_x != 0.0f || m_y != 0.0f)
        m.Translate(m_x, m_y);
    if (parent)
        m.Concat(parent->m_worldTransform);
    m_worldTransform = m;
}

} // namespace Quarnel
