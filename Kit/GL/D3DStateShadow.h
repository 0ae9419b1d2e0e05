#pragma once
// The Direct3D 8 render and texture-stage states that the kit's drawing algorithms write.
// The algorithms update this record exactly as they would update the device; the GL
// device derives its state from it when a batch is flushed, so the old device's quirks
// (a custom destination factor that outlives its blend value, say) reproduce, and the
// record can be inspected without GL.

#include "Kit/HGE.h"

namespace D3D {
// D3DBLEND
enum Blend
{
    kZero = 1,
    kOne = 2,
    kSrcColor = 3,
    kInvSrcColor = 4,
    kSrcAlpha = 5,
    kInvSrcAlpha = 6,
    kDestAlpha = 7,
    kInvDestAlpha = 8,
    kDestColor = 9,
    kInvDestColor = 10
};
// D3DTEXTUREOP (the ones the kit uses)
enum TextureOp
{
    kDisable = 1,
    kSelectArg1 = 2,
    kModulate = 4,
    kAdd = 7
};
// D3DTEXTUREADDRESS
enum Address
{
    kWrap = 1,
    kClamp = 3
};
// D3DTEXTUREFILTERTYPE
enum Filter
{
    kNone = 0,
    kPoint = 1,
    kLinear = 2
};
} // namespace D3D

struct D3DStageState
{
    int colorOp = D3D::kDisable;
    int alphaOp = D3D::kDisable;
    int addressU = D3D::kWrap;
    int addressV = D3D::kWrap;
    int magFilter = D3D::kPoint;
    int minFilter = D3D::kPoint;
    int mipFilter = D3D::kNone;
    HTEXTURE texture = 0; // what SetTexture bound; 0 = none
};

struct D3DStateShadow
{
    // Render states.
    bool alphaBlendEnable = false;
    int srcBlend = D3D::kOne;
    int destBlend = D3D::kZero;
    bool zWriteEnable = false;
    bool alphaTestEnable = false;
    int alphaRef = 0;
    D3DStageState stage[2];
    // Stage-1 texture transform (2 coordinates): u' = u * m11 + m31, v' = v * m22 + m32.
    float tex1Scale[2] = {1.0f, 1.0f};
    float tex1Offset[2] = {0.0f, 0.0f};
    // World-to-screen transform of Gfx_SetTransform: x' = m[0]x + m[1]y + m[2], y' = m[3]x + m[4]y + m[5].
    float view[6] = {1, 0, 0, 0, 1, 0};
    // Viewport (Gfx_SetClipping) in pixels of the current target.
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};
