#pragma once
// Immediate-mode drawing helpers on rectangles (x, y, width, height) through the engine's
// kit, at z 0.5. Main thread only, between the kit's begin and end of a scene; nothing is
// drawn when there is no engine.

#include "Kit/HGE.h"
#include "Quarnel/Core/AffineTransform.h"

namespace Quarnel {

struct SDrawRect
{
    float x, y, width, height;
};

// One untextured quad over the rectangle in 0xAA00000F with colour add and alpha blend
// (the console's background).
void DrawFilledRect(const SDrawRect& rect);
void DrawRectOutline(const SDrawRect& rect, DWORD color);
// The rectangle's four corners mapped through the transform, joined by four lines.
void DrawTransformedRectOutline(const SDrawRect& rect, const AffineTransform& transform, DWORD color);
// Two diagonal lines 10 pixels each way from the point.
void DrawCross(float x, float y, DWORD color);

// Corners in the order top-left, top-right, bottom-right, bottom-left, as x, y pairs.
void GetRectCorners(const SDrawRect& rect, float corners[8]);
float GetRectMinX(const SDrawRect& rect);
float GetRectMaxX(const SDrawRect& rect);
float GetRectMinY(const SDrawRect& rect);
float GetRectMaxY(const SDrawRect& rect);
// The quad's four vertex positions from the rectangle's corners, at z 0.5.
void SetQuadRect(hgeQuad& quad, const SDrawRect& rect);
void SetQuadColor(hgeQuad& quad, DWORD color);

} // namespace Quarnel
