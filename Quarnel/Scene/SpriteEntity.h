#pragma once
// An entity that draws one sprite at its screen transform. The colour written into the
// sprite for the draw is drawColour with its alpha scaled by the screen opacity; afterwards
// restoreColour goes back into the sprite. Sprite entities have nothing to update, so the
// constructor clears the active flag. A sprite the entity made is owned and deleted with it
// or when replaced. Main thread only.

#include "Kit/HGE.h"
#include "Quarnel/Scene/Entity.h"

#include <string>

class hgeSprite;

namespace PelfroFramework {

class CSpriteEntity : public CEntity
{
public:
    CSpriteEntity();
    ~CSpriteEntity() override;

    void Render() override;

    // A sprite over the whole named texture with its hot spot at the centre; an empty name
    // gives an untextured 1x1 sprite with its hot spot at (0, 0). The entity owns it.
    void SetSpriteFromTexture(const std::string& textureName);
    // Not owned unless owns is true.
    void SetSprite(hgeSprite* sprite, bool owns);
    hgeSprite* GetSprite() const { return m_sprite; }

    DWORD GetDrawColor() const { return m_drawColor; }
    void SetDrawColor(DWORD color) { m_drawColor = color; }
    DWORD GetRestoreColor() const { return m_restoreColor; }
    void SetRestoreColor(DWORD color) { m_restoreColor = color; }

protected:
    void ReleaseSprite();

    hgeSprite* m_sprite = nullptr;
    DWORD m_drawColor = 0xFFFFFFFF;
    DWORD m_restoreColor = 0xFFFFFFFF;
    bool m_ownsSprite = false;
};

} // namespace PelfroFramework
