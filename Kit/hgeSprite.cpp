/*
 * Draws a textured rectangle by keeping one quad up to date and handing it to the kit. Texture
 * coordinates, colours and depth change only in the setters, while corner positions and the second
 * texture's offset are rewritten by each draw call. Texture rectangles are given in texels and
 * divided by the texture size kept beside the quad. Flips live in the quad's coordinates, with
 * flags recording which are applied, so code that rewrites the coordinates must lay the flips on
 * again.
 */
#include "Kit/hgeSprite.h"

#include "Kit/HelperKit.h"

#include <cmath>
#include <utility>

hgeSprite::hgeSprite(HTEXTURE tex, float x, float y, float w, float h)
    : hge(HelperKit::Acquire()), tx(x), ty(y), width(w), height(h), hotX(0), hotY(0), bXFlip(false), bYFlip(false),
      bHSFlip(false), tex2OriginX(0), tex2OriginY(0), tex2PosX(0), tex2PosY(0)
{
    // Without a texture the size is taken as 1, which keeps the divisions below defined and leaves
    // coordinates as passed.
    if (tex) {
        tex_width = float(hge->Texture_GetWidth(tex));
        tex_height = float(hge->Texture_GetHeight(tex));
    } else {
        tex_width = 1.0f;
        tex_height = 1.0f;
    }
    quad.tex = tex;
    // Texels become fractions of the texture: x 64 and w 32 on a texture 256 wide give u from 0.25
    // to 0.375.
    float u1 = x / tex_width, v1 = y / tex_height, u2 = (x + w) / tex_width, v2 = (y + h) / tex_height;
    SetQuadTexCoords(u1, v1, u2, v2);
    for (hgeVertex& v : quad.v) {
        v.z = 0.5f;
        v.col = 0xFFFFFFFF;
    }
    quad.blend = BLEND_DEFAULT;
}

// The copy acquires its own kit reference, because each sprite's destructor releases one.
hgeSprite::hgeSprite(const hgeSprite& spr)
    : hge(HelperKit::Acquire()), quad(spr.quad), tx(spr.tx), ty(spr.ty), width(spr.width), height(spr.height),
      tex_width(spr.tex_width), tex_height(spr.tex_height), hotX(spr.hotX), hotY(spr.hotY), bXFlip(spr.bXFlip),
      bYFlip(spr.bYFlip), bHSFlip(spr.bHSFlip), tex2OriginX(spr.tex2OriginX), tex2OriginY(spr.tex2OriginY),
      tex2PosX(spr.tex2PosX), tex2PosY(spr.tex2PosY)
{
}

hgeSprite::~hgeSprite()
{
    hge->Release();
}

hgeSprite& hgeSprite::operator=(const hgeSprite& spr)
{
    if (this == &spr)
        return *this;
    // The kit reference stays this sprite's own.
    quad = spr.quad;
    tx = spr.tx;
    ty = spr.ty;
    width = spr.width;
    height = spr.height;
    tex_width = spr.tex_width;
    tex_height = spr.tex_height;
    hotX = spr.hotX;
    hotY = spr.hotY;
    bXFlip = spr.bXFlip;
    bYFlip = spr.bYFlip;
    bHSFlip = spr.bHSFlip;
    tex2OriginX = spr.tex2OriginX;
    tex2OriginY = spr.tex2OriginY;
    tex2PosX = spr.tex2PosX;
    tex2PosY = spr.tex2PosY;
    return *this;
}

void hgeSprite::Tex2Size(float* w, float* h) const
{
    *w = quad.tex2 ? float(hge->Texture_GetWidth(quad.tex2)) : 1.0f;
    *h = quad.tex2 ? float(hge->Texture_GetHeight(quad.tex2)) : 1.0f;
}

// Corners run 0 top left, 1 top right, 2 bottom right, 3 bottom left. The flips, the positions and
// the size calculations rely on this order.
void hgeSprite::SetQuadTexCoords(float u1, float v1, float u2, float v2)
{
    quad.v[0].tx = u1;
    quad.v[0].ty = v1;
    quad.v[1].tx = u2;
    quad.v[1].ty = v1;
    quad.v[2].tx = u2;
    quad.v[2].ty = v2;
    quad.v[3].tx = u1;
    quad.v[3].ty = v2;
}

void hgeSprite::SetQuadPositions(float x1, float y1, float x2, float y2)
{
    quad.v[0].x = x1;
    quad.v[0].y = y1;
    quad.v[1].x = x2;
    quad.v[1].y = y1;
    quad.v[2].x = x2;
    quad.v[2].y = y2;
    quad.v[3].x = x1;
    quad.v[3].y = y2;
}

void hgeSprite::Render(float x, float y)
{
    // The hot spot lands on the given point: with width 32 and hotX 16, drawing at x 100 covers 84
    // to 116.
    float x1 = x - hotX, y1 = y - hotY, x2 = x + width - hotX, y2 = y + height - hotY;
    SetQuadPositions(x1, y1, x2, y2);
    if (quad.tex2) {
        float w2, h2;
        Tex2Size(&w2, &h2);
        // The position is scaled to texels, then made a fraction of the second texture: position
        // 64, scale 2, origin 0 and width 128 give 32 / 128 = 0.25.
        quad.tex2OffsetX = (tex2PosX / quad.tex2ScaleX - tex2OriginX) / w2;
        quad.tex2OffsetY = (tex2PosY / quad.tex2ScaleY - tex2OriginY) / h2;
    }
    hge->Gfx_RenderQuad(&quad);
}

void hgeSprite::RenderEx(float x, float y, float rot, float hscale, float vscale)
{
    // A vertical scale of 0 means the same as the horizontal one, so it cannot be used to flatten
    // the sprite.
    if (vscale == 0.0f)
        vscale = hscale;
    // Corners are first measured from the hot spot, so scaling and rotation happen about it; the
    // position is added last.
    float x1 = -hotX * hscale, y1 = -hotY * vscale;
    float x2 = (width - hotX) * hscale, y2 = (height - hotY) * vscale;
    // These stand for no rotation, and the second texture's offset below uses them even when the
    // angle is 0.
    float c = 1.0f, s = 0.0f;
    if (rot != 0.0f) {
        c = std::cos(rot);
        s = std::sin(rot);
        quad.v[0].x = x1 * c - y1 * s + x;
        quad.v[0].y = x1 * s + y1 * c + y;
        quad.v[1].x = x2 * c - y1 * s + x;
        quad.v[1].y = x2 * s + y1 * c + y;
        quad.v[2].x = x2 * c - y2 * s + x;
        quad.v[2].y = x2 * s + y2 * c + y;
        quad.v[3].x = x1 * c - y2 * s + x;
        quad.v[3].y = x1 * s + y2 * c + y;
    } else {
        SetQuadPositions(x1 + x, y1 + y, x2 + x, y2 + y);
    }
    if (quad.tex2) {
        float w2, h2;
        Tex2Size(&w2, &h2);
        float ox = (tex2PosX / quad.tex2ScaleX - tex2OriginX) / w2;
        float oy = (tex2PosY / quad.tex2ScaleY - tex2OriginY) / h2;
        // The offset turns by the same angle as the corners. Both unturned parts are needed for
        // each result, hence the separate ox and oy.
        quad.tex2OffsetX = ox * c - oy * s;
        quad.tex2OffsetY = oy * c + ox * s;
    }
    hge->Gfx_RenderQuad(&quad);
}

void hgeSprite::Tex2OffsetForDrawnSize(float drawnWidth, float drawnHeight)
{
    float w2, h2;
    Tex2Size(&w2, &h2);
    // A quad drawn with no width or height has no scale to speak of: take it as 0.
    float kx = drawnWidth != 0.0f ? tex_width * (quad.v[1].tx - quad.v[0].tx) / drawnWidth : 0.0f;
    // Texels shown per drawn unit, from the coordinates in use: a span of 0.125 on a texture 256
    // high is 32 texels, which drawn 64 high gives 0.5. A flipped sprite has a negative span and
    // so a negative factor.
    float ky = drawnHeight != 0.0f ? tex_height * (quad.v[2].ty - quad.v[1].ty) / drawnHeight : 0.0f;
    quad.tex2OffsetX = (kx * tex2PosX - tex2OriginX) / w2;
    quad.tex2OffsetY = (ky * tex2PosY - tex2OriginY) / h2;
}

void hgeSprite::RenderStretch(float x1, float y1, float x2, float y2)
{
    SetQuadPositions(x1, y1, x2, y2);
    if (quad.tex2)
        Tex2OffsetForDrawnSize(x2 - x1, y2 - y1);
    hge->Gfx_RenderQuad(&quad);
}

// Takes the corners in quad order and ignores the hot spot. For the second texture the drawn size
// is the x extent of the top edge and the y extent of the right edge, not their lengths.
void hgeSprite::Render4V(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3)
{
    quad.v[0].x = x0;
    quad.v[0].y = y0;
    quad.v[1].x = x1;
    quad.v[1].y = y1;
    quad.v[2].x = x2;
    quad.v[2].y = y2;
    quad.v[3].x = x3;
    quad.v[3].y = y3;
    if (quad.tex2)
        Tex2OffsetForDrawnSize(x1 - x0, y2 - y1);
    hge->Gfx_RenderQuad(&quad);
}

void hgeSprite::SetTexture(HTEXTURE tex)
{
    float tw = 1.0f, th = 1.0f;
    quad.tex = tex;
    if (tex) {
        tw = float(hge->Texture_GetWidth(tex));
        th = float(hge->Texture_GetHeight(tex));
    }
    if (tw != tex_width || th != tex_height) {
        // Keep the same texels (and the flips) on a texture of another size.
        for (hgeVertex& v : quad.v) {
            // Goes back to texels by the old size, then to fractions of the new: 0.25 of 256 is
            // texel 64, which is 0.5 of 128. The stored size must therefore be updated after the
            // loop.
            v.tx = v.tx * tex_width / tw;
            v.ty = v.ty * tex_height / th;
        }
        tex_width = tw;
        tex_height = th;
    }
}

void hgeSprite::SetTextureRect(float x, float y, float w, float h, bool adjSize)
{
    tx = x;
    ty = y;
    // Without adjSize the new rectangle is stretched over the size the sprite already has.
    if (adjSize) {
        width = w;
        height = h;
    }
    float u1 = tx / tex_width, v1 = ty / tex_height, u2 = (tx + w) / tex_width, v2 = (ty + h) / tex_height;
    SetQuadTexCoords(u1, v1, u2, v2);
    // The coordinates are fresh: lay the current flips on them again (the hot spot is
    // already where the flips put it).
    bool fx = bXFlip, fy = bYFlip;
    // FlipCoordinates swaps only where the request differs from the flags, so without this reset
    // it would see the flips as already done.
    bXFlip = bYFlip = false;
    FlipCoordinates(fx, fy);
}

void hgeSprite::SetTexture2(HTEXTURE tex, float x, float y, float w, float h)
{
    quad.tex2 = tex;
    float w2, h2;
    Tex2Size(&w2, &h2);
    // Measured against the second texture's own size, which counts as 1 when the handle is 0.
    float u1 = x / w2, v1 = y / h2, u2 = (x + w) / w2, v2 = (y + h) / h2;
    quad.v[0].tx2 = u1;
    quad.v[0].ty2 = v1;
    quad.v[1].tx2 = u2;
    quad.v[1].ty2 = v1;
    quad.v[2].tx2 = u2;
    quad.v[2].ty2 = v2;
    quad.v[3].tx2 = u1;
    quad.v[3].ty2 = v2;
    tex2OriginX = tex2OriginY = 0;
    tex2PosX = tex2PosY = 0;
}

void hgeSprite::SetTexture2Pos(float x, float y)
{
    // Only stored here; the next draw turns it into an offset, since that depends on how the
    // sprite is drawn.
    tex2PosX = x;
    tex2PosY = y;
}

void hgeSprite::GetTexture2Pos(float* x, float* y) const
{
    *x = tex2PosX;
    *y = tex2PosY;
}

namespace {

// One corner's field (0-3), or every corner's for -1; other indices change nothing.
template <typename T> void SetCornerField(hgeQuad& quad, T hgeVertex::*field, T value, int i)
{
    if (i >= 0 && i < 4)
        quad.v[i].*field = value;
    else if (i == -1)
        for (hgeVertex& v : quad.v)
            v.*field = value;
}

} // namespace

void hgeSprite::SetColor(DWORD col, int i)
{
    SetCornerField(quad, &hgeVertex::col, col, i);
}

void hgeSprite::SetZ(float z, int i)
{
    SetCornerField(quad, &hgeVertex::z, z, i);
}

void hgeSprite::SetHotSpot(float x, float y)
{
    // Stored as given, without mirroring for flips already in force.
    hotX = x;
    hotY = y;
}

void hgeSprite::SwapCorners(int a, int b)
{
    // Stage-0 coordinates only: the second texture keeps its orientation.
    std::swap(quad.v[a].tx, quad.v[b].tx);
    std::swap(quad.v[a].ty, quad.v[b].ty);
}

void hgeSprite::FlipCoordinates(bool bX, bool bY)
{
    // Exchanges left and right along both the top and bottom edges. A second swap restores the
    // first, so a changed request toggles the state and a repeated one does nothing.
    if (bX != bXFlip) {
        SwapCorners(0, 1);
        SwapCorners(3, 2);
        bXFlip = !bXFlip;
    }
    if (bY != bYFlip) {
        SwapCorners(0, 3);
        SwapCorners(1, 2);
        bYFlip = !bYFlip;
    }
}

void hgeSprite::SetFlip(bool bX, bool bY, bool bHotSpot)
{
    // Undo the hot-spot mirror of the old flips, then mirror for the new ones.
    if (bHSFlip && bXFlip)
        hotX = width - hotX;
    if (bHSFlip && bYFlip)
        hotY = height - hotY;
    // Replaced only after the undo above, which needs the old setting. With width 32, a hotX of 10
    // mirrors to 22, and undoing it gives 10 again.
    bHSFlip = bHotSpot;
    if (bHSFlip && bX)
        hotX = width - hotX;
    if (bHSFlip && bY)
        hotY = height - hotY;
    // Comes last because it updates the flip flags that the undo step reads.
    FlipCoordinates(bX, bY);
}

void hgeSprite::GetTextureRect(float* x, float* y, float* w, float* h) const
{
    *x = tx;
    *y = ty;
    *w = width;
    *h = height;
}

void hgeSprite::GetHotSpot(float* x, float* y) const
{
    *x = hotX;
    *y = hotY;
}

void hgeSprite::GetFlip(bool* bX, bool* bY) const
{
    *bX = bXFlip;
    *bY = bYFlip;
}

hgeRect* hgeSprite::GetBoundingBox(float x, float y, hgeRect* rect) const
{
    // Covers the same area as Render at this position; the rectangle passed in is filled and
    // returned, so it must not be null.
    rect->Set(x - hotX, y - hotY, x - hotX + width, y - hotY + height);
    return rect;
}

hgeRect* hgeSprite::GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale, hgeRect* rect) const
{
    // Makes the first corner start a new box; otherwise the caller's old contents would be
    // included.
    rect->Clear();
    float x1 = -hotX * hscale, y1 = -hotY * vscale;
    float x2 = (width - hotX) * hscale, y2 = (height - hotY) * vscale;
    if (rot != 0.0f) {
        // Takes the extremes of the four turned corners: a 10 by 20 sprite with its hot spot at 0,
        // 0, turned a quarter at the origin, spans x from -20 to 0 and y from 0 to 10.
        float c = std::cos(rot), s = std::sin(rot);
        rect->Encapsulate(x1 * c - y1 * s + x, x1 * s + y1 * c + y);
        rect->Encapsulate(x2 * c - y1 * s + x, x2 * s + y1 * c + y);
        rect->Encapsulate(x2 * c - y2 * s + x, x2 * s + y2 * c + y);
        rect->Encapsulate(x1 * c - y2 * s + x, x1 * s + y2 * c + y);
    } else {
        // Growing the box point by point also orders the edges when a negative scale puts x2 left
        // of x1.
        rect->Encapsulate(x1 + x, y1 + y);
        rect->Encapsulate(x2 + x, y1 + y);
        rect->Encapsulate(x2 + x, y2 + y);
        rect->Encapsulate(x1 + x, y2 + y);
    }
    return rect;
}
