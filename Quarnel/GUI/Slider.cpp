/*
 * Turns the mouse position into a value from 0 to 1 and draws the track, fill, knob and number for
 * it. A press starts a drag, Update tracks the mouse into a pending value, and the release commits
 * it. In continuous mode Update also commits and fires the action on every call during the drag.
 */
#include "Quarnel/GUI/Slider.h"

#include "Kit/HelperKit.h"
#include "Quarnel/GUI/GUIResources.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Render/ColorString.h"

#include <algorithm>
#include <cmath>

namespace Quarnel {

namespace {

constexpr int kNumberFrames = 10;

// Draws the image in its own colour with the alpha times the opacity, then restores it.
template <typename Draw> void WithOpacity(hgeSprite& sprite, float opacity, Draw draw)
{
    const DWORD saved = sprite.GetColor(0);
    sprite.SetColor(Quarnel::ScaleAlpha(saved, opacity));
    draw();
    sprite.SetColor(saved);
}

} // namespace

CSlider::CSlider() = default;

CSlider::~CSlider() = default;

float CSlider::GetShownValue() const
{
    // A non-continuous drag shows the pending value while m_value keeps the old one.
    return m_dragging && !m_continuous ? m_pendingValue : m_value;
}

float CSlider::ValueAt(float mouseX) const
{
    const float travel = m_rect.w - float(m_knobSize);
    if (travel == 0.0f)
        return 0.0f;
    // Measured from the knob's centre: with x 100, width 200 and knob 20, mouse 155 gives 45 / 180
    // = 0.25. KnobX turns 0.25 back into 155.
    const float p = ((mouseX - m_rect.x) - float(m_knobSize) * 0.5f) / travel;
    return std::min(1.0f, std::max(0.0f, p));
}

float CSlider::KnobX(float value) const
{
    return (m_rect.w - float(m_knobSize)) * value + (m_rect.x + float(m_knobSize) * 0.5f);
}

int CSlider::NumberFrame(float value) const
{
    const int frames = m_numbers ? m_numbers->GetFrames() : kNumberFrames;
    if (value <= 0.0f)
        return 0;
    // Compared as a float first, so a huge value never overflows the integer.
    const float step = std::trunc(value * float(frames - 1)) + 1.0f;
    // Only 0 or less shows frame 0. With 10 frames, 0.05 gives 1, 0.5 gives 5, and 1 is capped at
    // 9.
    return step >= float(frames - 1) ? frames - 1 : int(step);
}

void CSlider::Update(float)
{
    if (m_dragging) {
        float mx = 0.0f, my = 0.0f;
        HGE* hge = HelperKit::Acquire();
        hge->Input_GetMousePos(&mx, &my);
        hge->Release();
        m_pendingValue = ValueAt(mx);
        if (m_continuous) {
            m_value = m_pendingValue;
            FireAction();
        }
    }
    FireKeyEquivalent();
    UpdateMouse();
}

void CSlider::OnLeftButton(bool down)
{
    if (down) {
        m_dragging = true;
        // Keeps the value unchanged if the release comes before any Update.
        m_pendingValue = m_value;
    } else if (m_dragging) {
        m_value = m_pendingValue;
        m_dragging = false;
        FireAction();
    }
}

void CSlider::SetBackgroundTexture(const std::string& fileName)
{
    m_background.reset(CAnimation::CreateByTextureName(GetGUIResourceManager(), fileName));
}

void CSlider::SetFillTexture(const std::string& fileName)
{
    m_fill.reset(CAnimation::CreateByTextureName(GetGUIResourceManager(), fileName));
}

void CSlider::SetKnobTexture(const std::string& fileName)
{
    m_knob.reset(CAnimation::CreateByTextureName(GetGUIResourceManager(), fileName));
}

void CSlider::SetNumbersTexture(const std::string& fileName, float w, float h)
{
    std::unique_ptr<CAnimation> strip(CAnimation::CreateByTextureName(GetGUIResourceManager(), fileName));
    // w and h are the size of one frame, not of the whole strip.
    strip->SetTextureRect(0, 0, w, h);
    strip->SetFrames(kNumberFrames);
    strip->SetHotSpot(w * 0.5f, h * 0.5f);
    m_numbers = std::move(strip);
}

void CSlider::Render()
{
    const SRect& r = m_rect;
    const float value = GetShownValue();
    const float kx = KnobX(value);
    const float ky = r.y + r.h * 0.5f;
    const float opacity = GetScrOpacity();
    if (m_background)
        m_background->RenderStretch(r.x, r.y, r.x + r.w, r.y + r.h);
    if (m_fill) {
        WithOpacity(*m_fill, opacity, [&] {
            HGE* hge = HelperKit::Acquire();
            // Clips the fill at the knob's centre, so it is uncovered rather than stretched. The
            // call without arguments below lifts the clipping for later drawing.
            hge->Gfx_SetClipping(int(r.x), int(r.y), int(kx - r.x), int(r.h));
            m_fill->Render(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
            hge->Gfx_SetClipping();
            hge->Release();
        });
    }
    if (m_knob)
        WithOpacity(*m_knob, opacity, [&] { m_knob->Render(kx, ky); });
    if (m_numbers) {
        m_numbers->SetFrame(NumberFrame(value));
        WithOpacity(*m_numbers, opacity, [&] { m_numbers->Render(kx, ky); });
    }
}

} // namespace Quarnel
