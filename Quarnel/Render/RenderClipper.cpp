/*
 * Stores a clip rectangle as two corners with an enabled flag and hands it to the kit around a
 * draw.
 */
#include "Quarnel/Render/RenderClipper.h"

#include "Kit/HelperKit.h"

namespace Quarnel {

void CRenderClipper::SetClippingRect(float x, float y, float w, float h)
{
    m_rect.Set(x, y, x + w, y + h);
    m_clippingEnabled = true;
}

void CRenderClipper::ResetClippingRect()
{
    m_clippingEnabled = false;
}

void CRenderClipper::AssignClippingRect(const CRenderClipper& other)
{
    m_clippingEnabled = other.m_clippingEnabled;
    m_rect = other.m_rect;
}

bool CRenderClipper::IsClippingEnabled() const
{
    return m_clippingEnabled;
}

void CRenderClipper::BeginClipping() const
{
    if (!m_clippingEnabled)
        return;
    HGE* hge = HelperKit::Acquire();
    // Position and size are truncated separately: x 10.5 with width 20.7 reaches the kit as 10 and
    // 20.
    hge->Gfx_SetClipping(int(m_rect.x1), int(m_rect.y1), int(m_rect.x2 - m_rect.x1), int(m_rect.y2 - m_rect.y1));
    hge->Release();
}

void CRenderClipper::EndClipping() const
{
    // Tests the same flag as BeginClipping, so the flag must not change between the two calls.
    if (!m_clippingEnabled)
        return;
    HGE* hge = HelperKit::Acquire();
    hge->Gfx_SetClipping();
    hge->Release();
}

} // namespace Quarnel
