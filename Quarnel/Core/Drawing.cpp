/*
 * Turns rectangles, outlines and crosses into the kit's quads and lines. Filled and outlined
 * rectangles both start from GetRectCorners, whose walk round the edge lets DrawLoop join
 * neighbours and keeps the quad from crossing itself. The kit is fetched anew for each draw call,
 * so no kit pointer is kept between calls.
 */
#include "Quarnel/Core/Drawing.h"

#include "Quarnel/Core/Engine.h"

namespace Quarnel {

namespace {

const float kZ = 0.5f;
const DWORD kFilledColor = 0xAA00000F;

HGE* Kit()
{
    return PelfroFramework::GetEngineKit();
}

void DrawLoop(HGE* kit, const float corners[8], DWORD color)
{
    for (int i = 0; i < 4; i++) {
        // Wraps from the last corner to the first: i = 3 gives j = 0, which closes the outline.
        int j = (i + 1) % 4;
        kit->Gfx_RenderLine(corners[i * 2], corners[i * 2 + 1], corners[j * 2], corners[j * 2 + 1], color, kZ);
    }
}

} // namespace

void GetRectCorners(const SDrawRect& rect, float corners[8])
{
    const float x2 = rect.x + rect.width, y2 = rect.y + rect.height;
    const float values[8] = {rect.x, rect.y, x2, rect.y, x2, y2, rect.x, y2};
    for (int i = 0; i < 8; i++)
        corners[i] = values[i];
}

float GetRectMinX(const SDrawRect& rect)
{
    // With x 10 and width -4 the rectangle spans 6 to 10, so the minimum is 6 and GetRectMaxX
    // returns 10; the Y pair works alike.
    return rect.width < 0 ? rect.x + rect.width : rect.x;
}

float GetRectMaxX(const SDrawRect& rect)
{
    return rect.width < 0 ? rect.x : rect.x + rect.width;
}

float GetRectMinY(const SDrawRect& rect)
{
    return rect.height < 0 ? rect.y + rect.height : rect.y;
}

float GetRectMaxY(const SDrawRect& rect)
{
    return rect.height < 0 ? rect.y : rect.y + rect.height;
}

void SetQuadRect(hgeQuad& quad, const SDrawRect& rect)
{
    float corners[8];
    GetRectCorners(rect, corners);
    for (int i = 0; i < 4; i++) {
        quad.v[i].x = corners[i * 2];
        quad.v[i].y = corners[i * 2 + 1];
        quad.v[i].z = kZ;
    }
}

void SetQuadColor(hgeQuad& quad, DWORD color)
{
    for (hgeVertex& v : quad.v)
        v.col = color;
}

void DrawFilledRect(const SDrawRect& rect)
{
    HGE* kit = Kit();
    if (!kit)
        return;
    hgeQuad quad;
    SetQuadRect(quad, rect);
    SetQuadColor(quad, kFilledColor);
    quad.tex = 0;
    quad.blend = BLEND_COLORADD | BLEND_ALPHABLEND;
    kit->Gfx_RenderQuad(&quad);
}

void DrawRectOutline(const SDrawRect& rect, DWORD color)
{
    HGE* kit = Kit();
    if (!kit)
        return;
    float corners[8];
    GetRectCorners(rect, corners);
    DrawLoop(kit, corners, color);
}

void DrawTransformedRectOutline(const SDrawRect& rect, const AffineTransform& transform, DWORD color)
{
    HGE* kit = Kit();
    if (!kit)
        return;
    float corners[8];
    GetRectCorners(rect, corners);
    // Each corner is mapped on its own, so a rotated rectangle keeps its slanted edges instead of
    // turning into a bounding box.
    for (int i = 0; i < 4; i++)
        transform.Apply(corners[i * 2], corners[i * 2 + 1], corners[i * 2], corners[i * 2 + 1]);
    DrawLoop(kit, corners, color);
}

void DrawCross(float x, float y, DWORD color)
{
    HGE* kit = Kit();
    if (!kit)
        return;
    kit->Gfx_RenderLine(x - 10, y - 10, x + 10, y + 10, color, kZ);
    kit->Gfx_RenderLine(x - 10, y + 10, x + 10, y - 10, color, kZ);
}

} // namespace Quarnel
