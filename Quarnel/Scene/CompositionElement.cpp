#include "Quarnel/Scene/CompositionElement.h"

#include "Kit/HelperKit.h"
#include "Quarnel/Core/RenderContext.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Render/ColorString.h"
#include "Quarnel/Scene/AnimationEffectorEx.h"
#include "Quarnel/Scene/CompositionSequence.h"

#include <algorithm>

namespace Quarnel {

namespace {

// Sets g_insideComposition for a scope and puts the previous value back.
class CInsideComposition
{
public:
    CInsideComposition() : m_previous(g_insideComposition) { g_insideComposition = true; }
    ~CInsideComposition() { g_insideComposition = m_previous; }
    CInsideComposition(const CInsideComposition&) = delete;
    CInsideComposition& operator=(const CInsideComposition&) = delete;

private:
    bool m_previous;
};

bool Loops(const hgeAnimation& animation)
{
    return (animation.GetMode() & HGEANIM_LOOP) != 0;
}

bool Reversed(const hgeAnimation& animation)
{
    return (animation.GetMode() & HGEANIM_REV) != 0;
}

} // namespace

CCompositionElement::CCompositionElement(CAnimation* animation)
    : m_animation(animation), m_effector(new CAnimationEffectorEx()), m_hge(HelperKit::Acquire())
{
    m_effector->AttachTo(this);
}

CCompositionElement::~CCompositionElement()
{
    // The effector leaves this element's children before the entity part goes.
    m_effector.reset();
    m_hge->Release();
}

void CCompositionElement::InvalidateTransform(bool dirty)
{
    m_transformDirty = dirty;
}

void CCompositionElement::SetVisible(bool visible)
{
    m_elementActive = visible;
}

void CCompositionElement::SetBlendColor(DWORD color)
{
    m_blendColor = color;
    m_useBlendColor = true;
}

void CCompositionElement::SetParentElement(CCompositionElement* parent)
{
    // The transform walk follows the chain; a loop would never end it.
    for (CCompositionElement* up = parent; up; up = up->m_transformParent)
        if (up == this)
            return;
    // A new link changes the world transform even when no input of the element changes.
    if (parent != m_transformParent)
        m_transformDirty = true;
    m_transformParent = parent;
}

void CCompositionElement::SetHotSpot(float x, float y)
{
    m_hotX = x;
    m_hotY = y;
    if (m_animation)
        m_animation->SetHotSpot(x, y);
    m_transformDirty = true; // the cached transform was built around the old hot spot
}

void CCompositionElement::Update(float elapsed)
{
    UpdateElement(elapsed);
}

void CCompositionElement::UpdateElement(float elapsed)
{
    const bool synchronized = m_animation && m_frameSync && !Loops(*m_animation);
    if (m_elementActive && m_animation && !synchronized)
        m_animation->Update(elapsed);
    {
        CInsideComposition inside;
        m_effector->Update(elapsed);
    }
    if (m_elementActive && synchronized)
        SynchronizeFrame();
}

// The frame follows the effector's clock through the life-time window (shifted by the
// effector's remaining delay).
void CCompositionElement::SynchronizeFrame()
{
    const int n = m_animation->GetFrames();
    const bool reversed = Reversed(*m_animation);
    const float t = m_effector->GetCurrentTime();
    const float s = m_effector->GetLifeFrom() + m_effector->GetDelay();
    const float u = m_effector->GetLifeTo() + m_effector->GetDelay();
    int frame;
    if (t <= s) {
        frame = reversed ? n - 1 : 0;
    } else if (t >= u) {
        frame = reversed ? 0 : n - 1;
    } else {
        float h = (t - s) / (u - s);
        if (reversed)
            h = 1.0f - h;
        // Rounding may bring h to 1 just inside the window: that is still the last frame.
        frame = std::min(int(float(n) * h), n - 1);
    }
    m_animation->SetFrame(frame);
}

void CCompositionElement::Rewind(bool toEnd)
{
    RewindElement(toEnd);
}

void CCompositionElement::RewindElement(bool toEnd)
{
    {
        CInsideComposition inside;
        if (toEnd)
            m_effector->SetToFinish(); // with the life-time window
        else
            m_effector->SetToStart();
    }
    if (m_animation)
        m_animation->Rewind(toEnd);
    m_effector->Go();
}

void CCompositionElement::Rewind(float time)
{
    RewindElement(time);
}

void CCompositionElement::RewindElement(float time)
{
    m_effector->SetCurrentTime(time);
    UpdateElement(0.0f);
    m_effector->Go();
}

bool CCompositionElement::MayDraw() const
{
    return m_elementActive && (!m_owner || m_owner->IsDrawingChildren());
}

bool CCompositionElement::UpdateWorldTransform()
{
    CRenderContext* context = CRenderContext::Current();
    if (!context)
        return false;
    const int frame = context->GetFrame();
    if (m_transformStamp == frame)
        return false;
    bool parentChanged = false;
    if (m_transformParent) {
        m_transformParent->UpdateWorldTransform();
        parentChanged = m_transformParent->m_transformStamp == frame;
    }
    const float x = GetScrXUnrotated();
    const float y = GetScrYUnrotated();
    const CEntity* parent = GetParent();
    const float sx = parent ? parent->GetScrScaleX() * GetScaleX() : GetScaleX();
    const float sy = parent ? parent->GetScrScaleY() * GetScaleY() : GetScaleY();
    const float angle = GetAngle(); // the element's own, not the chain's
    if (m_transformDirty || x != m_cachedX || y != m_cachedY || sx != m_cachedScaleX || sy != m_cachedScaleY ||
        angle != m_cachedAngle) {
        m_cachedX = x;
        m_cachedY = y;
        m_cachedScaleX = sx;
        m_cachedScaleY = sy;
        m_cachedAngle = angle;
        m_transformDirty = false;
        m_localTransform = AffineTransform::Identity();
        m_localTransform.Translate(-m_hotX, -m_hotY);
        if (sx != 1.0f || sy != 1.0f)
            m_localTransform.Scale(sx, sy);
        if (angle != 0.0f)
            m_localTransform.Rotate(angle);
        m_localTransform.Translate(x, y);
    } else {
        // Unchanged: not stamped with this frame, so elements chained to it see no change.
        m_transformStamp = frame - 1;
        if (!parentChanged)
            return false;
    }
    m_worldTransform = m_localTransform;
    if (m_transformParent)
        m_worldTransform.Concat(m_transformParent->m_worldTransform);
    m_transformStamp = frame;
    if (m_animation) {
        m_quad = m_animation->GetQuad();
        const float w = m_animation->GetWidth();
        const float h = m_animation->GetHeight();
        const float corners[4][2] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
        for (int i = 0; i < 4; ++i) {
            m_quad.v[i].x = corners[i][0];
            m_quad.v[i].y = corners[i][1];
        }
        m_worldTransform.TransformQuad(m_quad);
    }
    return true;
}

void CCompositionElement::Render()
{
    // The manager's pass over an owned element does nothing, not even the transform, so the
    // owner's pass still sees this frame's changes.
    if (!MayDraw())
        return;
    UpdateWorldTransform();
    if (!m_animation)
        return;
    const float f = m_opacityFactor * GetOpacity();
    if (f < 0.01f)
        return;
    DWORD color = m_useBlendColor ? m_blendColor : m_animation->GetColor(0);
    color = Quarnel::ScaleAlpha(color, f);
    // The current frame's texture coordinates, also when the transform is unchanged; a
    // synchronised animation changes frames without playing.
    const hgeQuad& source = m_animation->GetQuad();
    for (int i = 0; i < 4; ++i) {
        m_quad.v[i].tx = source.v[i].tx;
        m_quad.v[i].ty = source.v[i].ty;
        m_quad.v[i].col = color;
    }
    m_hge->Gfx_RenderQuad(&m_quad);
}

} // namespace Quarnel
