#pragma once
// One textured quad of the 32-byte vertex layout, placed by its hot spot; it may carry a
// second texture drawn on stage 1. The sprite holds one reference on the kit object from
// construction to destruction. Drawing calls go to Gfx_RenderQuad; main thread only.

#include "Kit/HGE.h"
#include "Kit/hgeRect.h"

class hgeSprite
{
public:
    hgeSprite(HTEXTURE tex, float x, float y, float w, float h);
    hgeSprite(const hgeSprite& spr);
    ~hgeSprite();
    hgeSprite& operator=(const hgeSprite& spr);

    void Render(float x, float y);
    // vscale 0 means the same as hscale.
    void RenderEx(float x, float y, float rot, float hscale = 1.0f, float vscale = 0.0f);
    void RenderStretch(float x1, float y1, float x2, float y2);
    void Render4V(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);

    void SetTexture(HTEXTURE tex);
    void SetTextureRect(float x, float y, float w, float h, bool adjSize = true);
    // The stage-1 texture and its rectangle in its texels; origin and position go back to 0.
    void SetTexture2(HTEXTURE tex, float x, float y, float w, float h);
    void SetTexture2Pos(float x, float y);
    void GetTexture2Pos(float* x, float* y) const;
    void SetColor(DWORD col, int i = -1);
    void SetZ(float z, int i = -1);
    void SetBlendMode(int blend) { quad.blend = blend; }
    void SetHotSpot(float x, float y);
    void SetFlip(bool bX, bool bY, bool bHotSpot = false);

    HTEXTURE GetTexture() const { return quad.tex; }
    HTEXTURE GetTexture2() const { return quad.tex2; }
    void GetTextureRect(float* x, float* y, float* w, float* h) const;
    DWORD GetColor(int i = 0) const { return quad.v[i].col; }
    float GetZ(int i = 0) const { return quad.v[i].z; }
    int GetBlendMode() const { return quad.blend; }
    void GetHotSpot(float* x, float* y) const;
    void GetFlip(bool* bX, bool* bY) const;
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    hgeRect* GetBoundingBox(float x, float y, hgeRect* rect) const;
    hgeRect* GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale, hgeRect* rect) const;
    // The quad as it was last placed (tests, and helpers that draw it themselves).
    const hgeQuad& GetQuad() const { return quad; }

protected:
    HGE* hge;
    hgeQuad quad;
    float tx, ty, width, height;
    float tex_width, tex_height;
    float hotX, hotY;
    bool bXFlip, bYFlip, bHSFlip;
    float tex2OriginX, tex2OriginY;
    float tex2PosX, tex2PosY;

    // Lays the texture rectangle (u1, v1)-(u2, v2) on the stage-0 corners, clockwise from
    // the top left.
    void SetQuadTexCoords(float u1, float v1, float u2, float v2);

private:
    // Places the corners on the screen rectangle (x1, y1)-(x2, y2), clockwise from the top left.
    void SetQuadPositions(float x1, float y1, float x2, float y2);
    void SwapCorners(int a, int b);
    void FlipCoordinates(bool bX, bool bY);
    void Tex2Size(float* w, float* h) const;
    // The stage-1 offset for a stretched or four-corner placement.
    void Tex2OffsetForDrawnSize(float drawnWidth, float drawnHeight);
};
