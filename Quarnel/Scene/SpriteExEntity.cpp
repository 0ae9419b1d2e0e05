/*
 * Draws with a render colour of its own in place of the base class's draw colour, and skips hidden
 * entities.
 */
#include "Quarnel/Scene/SpriteExEntity.h"

#include "Kit/hgeSprite.h"
#include "Quarnel/Render/ColorString.h"

namespace Quarnel {

void CSpriteExEntity::Render()
{
    if (!m_sprite || !IsVisible())
        return;
    // Corner 0 is read, and its colour goes back to all four.
    DWORD stored = m_sprite->GetColor(0);
    m_sprite->SetColor(Quarnel::ScaleAlpha(m_renderColor, GetScrOpacity()));
    SScreenTransform t = GetScrTransform();
    m_sprite->RenderEx(t.x, t.y, t.angle, t.scaleX, t.scaleY);
    m_sprite->SetColor(stored);
}

} // namespace Quarnel
