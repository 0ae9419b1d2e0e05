/*
 * Draws a list's visible lines, giving the selected one its own font and an optional sprite. The
 * setters only store font names and a private sprite copy. Render looks the fonts up on every call
 * and puts back each font colour it changes, since cached fonts are shared.
 */
#include "Quarnel/GUI/ListboxEntityEx.h"

#include "Kit/hgeFont.h"
#include "Kit/hgeSprite.h"
#include "Quarnel/GUI/GUIResources.h"
#include "Quarnel/Render/ColorString.h"
#include "Quarnel/Render/ResourceManager.h"

namespace Quarnel {

CListboxEntityEx::CListboxEntityEx(const std::string& name, PelfroFramework::CListboxListener* listener)
    : CListboxEntity(name, listener)
{
    // Opaque white keeps the sprite's own colours; the base's 0x64646464 would tint them.
    m_selectionColor = 0xFFFFFFFF;
}

void CListboxEntityEx::SetFont(const std::string& fileName)
{
    m_fontName = fileName;
    // Overwrites an earlier SetSelectFont, so a separate selection font must be set afterwards.
    m_selectFontName = fileName;
}

void CListboxEntityEx::SetSelectSprite(const hgeSprite* sprite)
{
    m_selectSprite = sprite ? std::make_shared<hgeSprite>(*sprite) : nullptr;
}

void CListboxEntityEx::SetSelectAnimation(const CAnimation* animation)
{
    // Replaces whatever SetSelectSprite stored; shared_ptr still destroys the copy as a
    // CAnimation.
    m_selectSprite = animation ? std::make_shared<CAnimation>(*animation) : nullptr;
}

std::string CListboxEntityEx::GetSelectedName() const
{
    if (m_selected < 0 || static_cast<size_t>(m_selected) >= m_items.size())
        return std::string();
    return m_items[static_cast<size_t>(m_selected)].text;
}

void CListboxEntityEx::Render()
{
    if (m_items.empty())
        return;
    CResourceManager& resources = GetGUIResourceManager();
    CFontHandle normal = resources.GetFont(m_fontName, true, false);
    hgeFont* font = normal.Get();
    if (!font)
        return;
    const float x = GetScrX();
    const float top = GetScrY() - (m_y2 - m_y1) * 0.5f;
    const float opacity = GetScrOpacity();
    // Opacity 0.5 gives 127.5, cut to 127: colour 0x7FFFFFFF.
    const uint32_t white = (static_cast<uint32_t>(255.0f * opacity) << 24) | 0xFFFFFF;
    const uint32_t normalColor = font->GetColor();
    font->SetColor(white);
    const size_t shown = GetShownLineCount();
    for (size_t k = 0; k < shown; ++k) {
        const std::string& text = m_items[k].text;
        const float y = top + m_lineHeight * float(k);
        if (static_cast<int32_t>(k) != m_selected) {
            font->Render(x, y, HGETEXT_CENTER, text.c_str());
            continue;
        }
        CFontHandle selected = m_selectFontName.empty() ? normal : resources.GetFont(m_selectFontName, true, false);
        hgeFont* selectFont = selected.Get() ? selected.Get() : font;
        // When this is the normal font, the saved colour is already white, so later lines stay
        // white.
        const uint32_t selectColor = selectFont->GetColor();
        selectFont->SetColor(white);
        if (!m_selectionUnderText)
            selectFont->Render(x, y, HGETEXT_CENTER, text.c_str());
        selectFont->SetColor(selectColor);
        if (m_selectSprite) {
            m_selectSprite->SetColor(Quarnel::ScaleAlpha(m_selectionColor, opacity));
            // Centred on the line: for k = 2 and height 35, top + 87.5, with the text at top + 70.
            m_selectSprite->Render(x, top + (float(k) + 0.5f) * m_lineHeight);
        }
        if (m_selectionUnderText)
            selectFont->Render(x, y, HGETEXT_CENTER, text.c_str());
    }
    font->SetColor(normalColor);
}

} // namespace Quarnel
