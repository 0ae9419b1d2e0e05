#pragma once
// A clip rectangle that drawn objects inherit beside their main base. Between
// BeginClipping and EndClipping the kit draws only inside the rectangle when clipping is
// enabled; when it is disabled both calls leave the kit's clipping as it is. The
// rectangle is in screen pixels. Main thread only.

#include "Kit/hgeRect.h"
#include "Quarnel/Core/Script/HandleClass.h"

namespace Quarnel {

class CRenderClipper
{
public:
    CRenderClipper() = default;
    virtual ~CRenderClipper() = default;

    // Rectangle (x, y, x + w, y + h), enabled.
    virtual void SetClippingRect(float x, float y, float w, float h);
    // Disabled; the rectangle stays.
    virtual void ResetClippingRect();
    // The other clipper's enabled flag and rectangle.
    virtual void AssignClippingRect(const CRenderClipper& other);
    virtual bool IsClippingEnabled() const;

    void BeginClipping() const;
    // Back to the whole target.
    void EndClipping() const;

    const hgeRect& GetClippingRect() const { return m_rect; }

protected:
    bool m_clippingEnabled = false;
    hgeRect m_rect;
};

} // namespace Quarnel

// The clipper is part of the entity it clips: scripts hold it through a handle.
template <> struct Quarnel::ScriptSupport::IsHandleClass<Quarnel::CRenderClipper> : std::true_type
{
};
