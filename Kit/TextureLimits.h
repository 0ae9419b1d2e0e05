#pragma once
// The largest texture side, in pixels, that the kit creates or loads; Texture_Create and
// Texture_Load refuse anything larger. Callers that size textures from file headers check
// against it first.

constexpr int kKitMaxTextureSide = 16384;
