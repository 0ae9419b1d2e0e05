#pragma once
// The largest texture side, in pixels, that the kit creates or loads; Texture_Create and
// Texture_Load refuse anything larger. Callers that size textures from file headers check
// against it first. 8192 is the side that GL 3.3-class hardware guarantees, so anything that
// decodes also fits the renderer, and the decoding worker can check it without touching GL.

constexpr int kKitMaxTextureSide = 8192;
