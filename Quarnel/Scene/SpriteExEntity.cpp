#include "Quarnel/Scene/SpriteExEntity.h"

#include "Kit/hgeSprite.h"

namespace Quarnel {

void CSpriteExEntity::Render()
{
    if (!m_sprite || !IsVisible())
        return;
    DWORD stored = m_sprite->GetColor(0);
    m_sprite->SetColor(PelfroFramework::ScaleAlpha(m_renderColor, GetScrOpacity()));
    m_sprite->RenderEx(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX(), GetScrScaleY());
    m_sprite->SetColor(stored);
}

} // namespace Quarnel
