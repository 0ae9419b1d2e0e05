#pragma once
// The script class "Sprite": a sprite entity drawn with its own render colour (alpha
// scaled by the screen opacity); the sprite's stored vertex colour is put back after the
// draw. Made by "CreateSpriteEntity" (owned by the entity manager) or by the script
// constructor (owned by its script object until registered). Main thread only.

#include "Quarnel/Scene/SpriteEntity.h"

namespace Quarnel {

class CSpriteExEntity : public PelfroFramework::CSpriteEntity
{
public:
    void Render() override;

    DWORD GetRenderColor() const { return m_renderColor; }
    void SetRenderColor(DWORD color) { m_renderColor = color; }

private:
    DWORD m_renderColor = 0xFFFFFFFF;
};

} // namespace Quarnel
