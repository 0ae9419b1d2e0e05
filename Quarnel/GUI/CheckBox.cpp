/*
 * Draws the on or the off image over the rect and flips m_state on a release over it, before the
 * action fires, so the action's code already reads the new state.
 */
#include "Quarnel/GUI/CheckBox.h"

#include "Kit/HelperKit.h"
#include "Quarnel/GUI/GUIResources.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Render/ColorString.h"

namespace Quarnel {

CCheckBox::CCheckBox() = default;

// Defined here because unique_ptr needs the complete CAnimation to delete it.
CCheckBox::~CCheckBox() = default;

void CCheckBox::Update(float)
{
    FireKeyEquivalent();
    UpdateMouse();
}

void CCheckBox::OnLeftButton(bool down)
{
    if (down)
        return;
    float x = 0.0f, y = 0.0f;
    HGE* hge = HelperKit::Acquire();
    hge->Input_GetMousePos(&x, &y);
    hge->Release();
    // Any non-zero state goes to 0, so 5 set by SetState becomes 0 and then 1.
    if (HitTest(x, y))
        m_state = m_state == 0 ? 1 : 0;
    if (m_leftPressed && m_mouseOver)
        FireAction();
}

void CCheckBox::SetOnTexture(const std::string& fileName)
{
    m_on.reset(CAnimation::CreateByTextureName(GetGUIResourceManager(), fileName));
}

void CCheckBox::SetOffTexture(const std::string& fileName)
{
    m_off.reset(CAnimation::CreateByTextureName(GetGUIResourceManager(), fileName));
}

void CCheckBox::Render()
{
    const SRect& r = m_rect;
    // An on box without an on image falls through to the off image.
    if (m_state != 0 && m_on) {
        const DWORD saved = m_on->GetColor(0);
        m_on->SetColor(Quarnel::ScaleAlpha(saved, GetScrOpacity()));
        m_on->RenderStretch(r.x, r.y, r.x + r.w, r.y + r.h);
        m_on->SetColor(saved);
    } else if (m_off) {
        // The entity's opacity does not reach the off image.
        m_off->RenderStretch(r.x, r.y, r.x + r.w, r.y + r.h);
    }
}

} // namespace Quarnel
