#pragma once
// Where a host's frame goes in the GL driver: the GL and swap calls the kit makes are
// interposed in the host executable (its own definitions win over the libraries' for
// the statically linked kit) and timed and counted while counting is on. Pixels are the
// area of the drawn quads and triangles inside the logical screen, plus what clears cover.
// Main thread only.
#include <cstdio>

struct SFrameCounters
{
    double drawMs = 0;    // glDrawElements(BaseVertex) / glDrawArrays
    double uploadMs = 0;  // vertex uploads
    double textureMs = 0; // texture uploads and mipmap builds
    double clearMs = 0;
    double waitMs = 0;    // fences: the rasteriser finishing the frame
    double presentMs = 0; // the framebuffer object scaled into the window
    double swapMs = 0;
    long draws = 0;
    long primitives = 0;
    long textureUploads = 0;
    long clears = 0;
    double pixels = 0;        // drawn, clears excluded
    double blendedPixels = 0; // of those, drawn with blending on
    double clearedPixels = 0;
};

class CFrameSplit
{
public:
    // The logical screen the pixel areas are clipped to.
    static void SetScreen(int width, int height);
    static void SetCounting(bool on);
    // The drawn areas cost the main thread about a microsecond a quad: off unless asked for.
    static void SetPixelCounting(bool on);
    // Every draw is listed on out while set (null: none).
    static void SetTrace(std::FILE* out);
    static SFrameCounters& Counters();
};
