/*
 * Keeps one sprite, owned or borrowed, and draws it at the entity's screen transform. Both setters
 * replace the sprite through ReleaseSprite, which uses m_ownsSprite to decide whether to delete
 * it. SetSpriteFromTexture also resets both colours to opaque white, while SetSprite leaves them
 * alone.
 */
#include "Quarnel/Scene/SpriteEntity.h"

#include "Kit/hgeSprite.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Render/ColorString.h"
#include "Quarnel/Scene/SceneResources.h"

namespace PelfroFramework {

CSpriteEntity::CSpriteEntity()
{
    SetActive(false);
}

CSpriteEntity::~CSpriteEntity()
{
    ReleaseSprite();
}

void CSpriteEntity::ReleaseSprite()
{
    // A borrowed sprite is only forgotten. Clearing both fields makes a repeated call harmless.
    if (m_ownsSprite)
        delete m_sprite;
    m_sprite = nullptr;
    m_ownsSprite = false;
}

void CSpriteEntity::SetSprite(hgeSprite* sprite, bool owns)
{
    // Releasing first would delete an owned sprite that is about to be kept, so only the ownership
    // changes.
    if (sprite == m_sprite) {
        m_ownsSprite = owns;
        return;
    }
    ReleaseSprite();
    m_sprite = sprite;
    m_ownsSprite = owns;
}

void CSpriteEntity::SetSpriteFromTexture(const std::string& textureName)
{
    ReleaseSprite();
    if (!textureName.empty()) {
        HTEXTURE texture = Quarnel::GetSceneResources().GetTexture(textureName);
        // The size stays 0 by 0 when no texture was loaded, yet a sprite is still made. Passing
        // true asks for the original image size, without padding: a 100 by 60 image gets its hot
        // spot at (50, 30).
        float w = 0.0f, h = 0.0f;
        if (CEngine* engine = GetEngine(); engine && engine->GetKit() && texture) {
            w = static_cast<float>(engine->GetKit()->Texture_GetWidth(texture, true));
            h = static_cast<float>(engine->GetKit()->Texture_GetHeight(texture, true));
        }
        m_sprite = new hgeSprite(texture, 0, 0, w, h); // owned
        m_sprite->SetHotSpot(w / 2, h / 2);
    } else {
        m_sprite = new hgeSprite(0, 0, 0, 1, 1); // owned
        m_sprite->SetHotSpot(0, 0);
    }
    m_drawColor = m_restoreColor = 0xFFFFFFFF;
    m_ownsSprite = true;
}

void CSpriteEntity::Render()
{
    if (!m_sprite)
        return;
    m_sprite->SetColor(Quarnel::ScaleAlpha(m_drawColor, GetScrOpacity()));
    SScreenTransform t = GetScrTransform();
    m_sprite->RenderEx(t.x, t.y, t.angle, t.scaleX, t.scaleY);
    m_sprite->SetColor(m_restoreColor);
}

} // namespace PelfroFramework
