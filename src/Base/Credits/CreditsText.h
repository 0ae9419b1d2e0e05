#pragma once
// The credits: two logos, the sections of the built-in staff list under their localised
// headings, and a closing block, drawn centred in a rectangle, clipped to it and scrolling
// upward, once or in a loop. Registers itself with the entity manager, which owns it.
// Main thread only.

#include "Quarnel/Render/RenderClipper.h"
#include "Quarnel/Scene/AutoRegisterEntity.h"

#include <cstdint>

class CCreditsText : public Quarnel::CAutoRegisterEntity, public Quarnel::CRenderClipper
{
public:
    CCreditsText();
    ~CCreditsText() override;

    void Update(float elapsed) override;
    void Render() override;

    void SetCyclic(bool cyclic) { m_cyclic = cyclic; }
    void SetSpeed(float speed) { m_speed = speed; }
    // Clips to the rectangle and puts the content just below it.
    void SetRect(float x, float y, float w, float h);
    // Only red, green and blue are used; the alpha follows the entity's opacity.
    void SetColorGroup(uint32_t color) { m_groupColor = color; }
    void SetColorName(uint32_t color) { m_nameColor = color; }

    float GetScrollOffset() const { return m_scrollOffset; }
    // Measured by the last Render; -1 before the first.
    float GetContentHeight() const { return m_contentHeight; }

    static const char* const kFontFile;

private:
    float m_speed = 30.0f;
    bool m_cyclic = true;
    float m_scrollOffset = 0.0f;
    float m_contentHeight = -1.0f;
    uint32_t m_groupColor;
    uint32_t m_nameColor;
    float m_x = 0.0f, m_y = 0.0f, m_w = 0.0f, m_h = 0.0f;
};
