#pragma once
// Pixel-precise overlap of two game objects' current animation frames, as they are drawn
// at their screen transforms: true when some texel of the smaller frame whose alpha is
// above the threshold lands on a texel of the other frame whose alpha is above it too.
// Two corner tests reject most pairs before any texel is read. Reads the textures' CPU
// copies through the kit; main thread only.

namespace Quarnel {

class CGameObjectBase;

bool IsIntersect(const CGameObjectBase& a, const CGameObjectBase& b, float alphaThreshold);

} // namespace Quarnel
