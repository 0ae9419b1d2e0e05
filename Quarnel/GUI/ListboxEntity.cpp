/*
 * Shows a column of text lines, with at most one selected, and reports presses to a listener. The
 * line height, worked out when the font is set, is shared by drawing, by the count of visible
 * lines and by the mapping of a click to a row, so all three agree on where a row lies. The font
 * itself is looked up by name at each draw.
 */
#include "Quarnel/GUI/ListboxEntity.h"

#include "Kit/hgeFont.h"
#include "Kit/hgeResourceManager.h"
#include "Kit/hgeSprite.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Render/ColorString.h"

#include <cmath>

namespace PelfroFramework {

namespace {

hgeFont* ScriptFont(const std::string& name)
{
    CEngine* engine = GetEngine();
    hgeResourceManager* resources = engine ? engine->GetResourceManager() : nullptr;
    return resources ? resources->GetFont(name.c_str()) : nullptr;
}

// A font height of 20 gives lines of 25; without a font the height is 35.
float LineHeightOf(const hgeFont* font)
{
    return font ? font->GetHeight() * 0.5f + 15.0f : 35.0f;
}

} // namespace

CListboxEntity::CListboxEntity(const std::string& name, CListboxListener* listener)
    : m_listener(listener), m_selectionSprite(new hgeSprite(0, 0, 0, 1, 1))
{
    SetName(name);
    m_selectionSprite->SetColor(m_selectionColor);
    m_lineHeight = LineHeightOf(ScriptFont(m_fontName));
}

CListboxEntity::~CListboxEntity() = default;

void CListboxEntity::SetFont(const std::string& name)
{
    m_fontName = name;
    m_lineHeight = LineHeightOf(ScriptFont(name));
}

void CListboxEntity::AddItem(const std::string& text, int32_t id)
{
    if (!text.empty())
        m_items.push_back({id, text});
}

// The selection is an index, so it has to go with the items, or it would mark whatever is added
// later at that place.
void CListboxEntity::RemoveAllItems()
{
    m_items.clear();
    m_selected = -1;
}

// An index out of range leaves the old selection in place.
void CListboxEntity::SetSelectedPos(int32_t index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_items.size())
        m_selected = index;
}

void CListboxEntity::SetRectSize(float w, float h)
{
    m_x1 = GetScrX() - w * 0.5f;
    m_y1 = GetScrY() - h * 0.5f;
    m_x2 = m_x1 + w;
    m_y2 = m_y1 + h;
}

// The comparison is strict: a height of 100 with lines of 25 gives 4.0 and shows 3 lines, while a
// height of 101 shows 4.
size_t CListboxEntity::GetShownLineCount() const
{
    if (!(m_lineHeight > 0.0f))
        return 0;
    const float lines = (m_y2 - m_y1) / m_lineHeight;
    size_t k = 0;
    while (k < m_items.size() && float(k + 1) < lines)
        ++k;
    return k;
}

void CListboxEntity::OnLeftButton(bool down)
{
    CEngine* engine = GetEngine();
    const float my = engine ? engine->GetMouseY() : 0.0f;
    // A line height that is not above 0 selects no row; the row is compared as a float so
    // that no out-of-range value is ever turned into an integer.
    if (m_lineHeight > 0.0f) {
        // With the top at 100 and the mouse at 160, lines of 25 give 2.4, which is row 2.
        const float row = std::trunc((my - m_y1) / m_lineHeight);
        if (std::isfinite(row) && row >= 0.0f && row < float(m_items.size()))
            m_selected = static_cast<int32_t>(row);
    }
    // The row is chosen on press and release alike, but the listener hears only of the press,
    // after the selection has changed.
    if (down && m_listener)
        m_listener->ListboxClicked(GetName(), "11111");
}

void CListboxEntity::Render()
{
    hgeFont* font = ScriptFont(m_fontName);
    if (!font || m_items.empty())
        return;
    const float opacity = GetScrOpacity();
    const float x = GetScrX();
    const float top = GetScrY() - (m_y2 - m_y1) * 0.5f;
    // Opacity 0.5 gives alpha 127 over white.
    font->SetColor((static_cast<uint32_t>(255.0f * opacity) << 24) | 0xFFFFFF);
    const size_t shown = GetShownLineCount();
    for (size_t k = 0; k < shown; ++k) {
        if (static_cast<int32_t>(k) == m_selected) {
            m_selectionSprite->SetColor(Quarnel::ScaleAlpha(m_selectionColor, opacity));
            const float y = top + m_lineHeight * float(k);
            m_selectionSprite->RenderStretch(m_x1, y, m_x2, y + m_lineHeight);
        }
        font->Render(x, top - 4.0f + m_lineHeight * float(k), HGETEXT_CENTER, m_items[k].text.c_str());
    }
    // The font comes from the resource manager and may be used by others, so the faded colour must
    // not stay on it.
    font->SetColor(0xFFFFFFFF);
}

} // namespace PelfroFramework
