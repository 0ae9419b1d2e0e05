#pragma once
// Pixel-precise hit tests: does a screen point fall on an opaque texel of a sprite as an
// entity draws it? They read the texture's CPU copy through Texture_Lock (read-only, one
// texel) and never the GPU; a texel is opaque when its alpha byte is not 0. Each test is
// false for a point outside the sprite's frame and when the texel cannot be locked.
// Flipped sprites are tested in their mirrored frame, as they are drawn. Any thread that
// may lock the texture; the sprite is only read.
//
// The entity forms take any entity with GetScrX, GetScrY, GetScrAngle, GetScrScaleX and
// GetScrScaleY (the scene's CEntity): its screen placement decides.

#include "Kit/HGE.h"
#include "Kit/hgeSprite.h"

namespace Quarnel {

// Where and how an entity draws its sprite on the screen.
struct SScreenPlacement
{
    float x = 0, y = 0; // hot spot position
    float angle = 0;    // radians
    float scaleX = 1, scaleY = 1;
};

struct SSpritePoint
{
    float x = 0, y = 0;
};

template <class Entity> SScreenPlacement ScreenPlacementOf(const Entity& entity)
{
    SScreenPlacement p;
    p.x = entity.GetScrX();
    p.y = entity.GetScrY();
    p.angle = entity.GetScrAngle();
    p.scaleX = entity.GetScrScaleX();
    p.scaleY = entity.GetScrScaleY();
    return p;
}

// The screen point in the sprite's own pixels (origin at the frame's top-left corner):
// back from the placement's position, rotated by minus its angle, divided by its scales,
// plus the hot spot. The scales must not be 0.
SSpritePoint WorldToSpritePoint(const SScreenPlacement& placement, const hgeSprite& sprite, float x, float y);
template <class Entity> SSpritePoint WorldToSpritePoint(const Entity& entity, const hgeSprite& sprite, float x, float y)
{
    return WorldToSpritePoint(ScreenPlacementOf(entity), sprite, x, y);
}

// The texel at (trunc x, trunc y) of the sprite's texture, wrapped around the image size.
bool IsTexelOpaque(HGE* hge, const hgeSprite& sprite, float x, float y);

// False for a zero screen scale; otherwise whether the point falls inside the frame the
// sprite shows (its current texture rectangle) on an opaque texel.
bool IsEntityPixelHit(HGE* hge, const SScreenPlacement& placement, const hgeSprite& sprite, float x, float y);
template <class Entity> bool IsEntityPixelHit(HGE* hge, const Entity& entity, const hgeSprite& sprite, float x, float y)
{
    return IsEntityPixelHit(hge, ScreenPlacementOf(entity), sprite, x, y);
}

// (x, y) relative to the hot spot, unscaled and unrotated: whether it falls inside the
// sprite's rectangle on an opaque texel (no wrapping). Used by image buttons.
bool IsSpritePixelOpaque(HGE* hge, const hgeSprite& sprite, float x, float y);

} // namespace Quarnel
