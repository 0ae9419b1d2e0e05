#include "Quarnel/Render/PixelHitTest.h"

#include <algorithm>
#include <cmath>

namespace Quarnel {

namespace {

bool OpaqueAt(HGE* hge, HTEXTURE tex, int x, int y)
{
    DWORD* texel = hge->Texture_Lock(tex, true, x, y, 1, 1);
    if (!texel)
        return false;
    bool opaque = (*texel >> 24) != 0;
    hge->Texture_Unlock(tex);
    return opaque;
}

// The texel coordinate of a point inside a frame that starts at origin: a flipped sprite
// shows its frame mirrored, so the point is mirrored too (tested unmirrored, a flipped
// sprite was hit where nothing of it was drawn).
float FrameTexel(float origin, float p, float size, bool flipped)
{
    return flipped ? origin + float(int(std::ceil(size)) - 1 - int(p)) : origin + p;
}

} // namespace

SSpritePoint WorldToSpritePoint(const SScreenPlacement& placement, const hgeSprite& sprite, float x, float y)
{
    float dx = x - placement.x, dy = y - placement.y;
    if (placement.angle != 0.0f) {
        float c = std::cos(-placement.angle), s = std::sin(-placement.angle);
        float rx = dx * c - dy * s;
        dy = dx * s + dy * c;
        dx = rx;
    }
    float hotX, hotY;
    sprite.GetHotSpot(&hotX, &hotY);
    return {dx / placement.scaleX + hotX, dy / placement.scaleY + hotY};
}

bool IsTexelOpaque(HGE* hge, const hgeSprite& sprite, float x, float y)
{
    HTEXTURE tex = sprite.GetTexture();
    int w = hge->Texture_GetWidth(tex, true), h = hge->Texture_GetHeight(tex, true);
    if (w <= 0 || h <= 0)
        return false;
    int tx = int(x) % w, ty = int(y) % h;
    return OpaqueAt(hge, tex, tx < 0 ? tx + w : tx, ty < 0 ? ty + h : ty);
}

bool IsEntityPixelHit(HGE* hge, const SScreenPlacement& placement, const hgeSprite& sprite, float x, float y)
{
    if (placement.scaleX == 0.0f || placement.scaleY == 0.0f)
        return false;
    SSpritePoint p = WorldToSpritePoint(placement, sprite, x, y);
    HTEXTURE tex = sprite.GetTexture();
    int imageW = hge->Texture_GetWidth(tex, true), imageH = hge->Texture_GetHeight(tex, true);
    int texW = hge->Texture_GetWidth(tex), texH = hge->Texture_GetHeight(tex);
    // The frame's origin from the quad's corners, so an animation's current frame counts;
    // the smaller coordinate, since a flip swaps the corners.
    const hgeQuad& quad = sprite.GetQuad();
    float u = texW * std::min(quad.v[0].tx, quad.v[1].tx);
    float v = texH * std::min(quad.v[0].ty, quad.v[3].ty);
    float w = sprite.GetWidth(), h = sprite.GetHeight();
    if (!(u >= 0 && u < imageW && v >= 0 && v < imageH))
        return false;
    if (!(p.x >= 0 && p.x < w && p.y >= 0 && p.y < h))
        return false;
    bool flipX, flipY;
    sprite.GetFlip(&flipX, &flipY);
    return IsTexelOpaque(hge, sprite, FrameTexel(u, p.x, w, flipX), FrameTexel(v, p.y, h, flipY));
}

bool IsSpritePixelOpaque(HGE* hge, const hgeSprite& sprite, float x, float y)
{
    float hotX, hotY, tx, ty, w, h;
    sprite.GetHotSpot(&hotX, &hotY);
    sprite.GetTextureRect(&tx, &ty, &w, &h);
    float lx = hotX + x, ly = hotY + y;
    if (!(lx >= 0 && lx < w && ly >= 0 && ly < h))
        return false;
    bool flipX, flipY;
    sprite.GetFlip(&flipX, &flipY);
    int texelX = int(FrameTexel(tx, lx, w, flipX)), texelY = int(FrameTexel(ty, ly, h, flipY));
    HTEXTURE tex = sprite.GetTexture();
    if (texelX < 0 || texelY < 0 || texelX >= hge->Texture_GetWidth(tex) || texelY >= hge->Texture_GetHeight(tex))
        return false;
    return OpaqueAt(hge, tex, texelX, texelY);
}

} // namespace Quarnel
