#pragma once
// Where the logical screen sits inside the window: scaled uniformly to fit and centred,
// with bars on the sides that don't fit. Graphics scales the framebuffer with it and
// input maps window pixels back through it.

struct Letterbox
{
    float scale = 1.0f;   // window pixels per logical pixel
    float offsetX = 0.0f; // window pixels left of the logical screen
    float offsetY = 0.0f; // window pixels above the logical screen

    static Letterbox Fit(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight)
    {
        Letterbox box;
        if (windowWidth <= 0 || windowHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0)
            return box;
        float sx = float(windowWidth) / float(logicalWidth);
        float sy = float(windowHeight) / float(logicalHeight);
        box.scale = sx < sy ? sx : sy;
        box.offsetX = (float(windowWidth) - logicalWidth * box.scale) * 0.5f;
        box.offsetY = (float(windowHeight) - logicalHeight * box.scale) * 0.5f;
        return box;
    }

    void WindowToLogical(float wx, float wy, float* lx, float* ly) const
    {
        *lx = (wx - offsetX) / scale;
        *ly = (wy - offsetY) / scale;
    }

    void LogicalToWindow(float lx, float ly, float* wx, float* wy) const
    {
        *wx = lx * scale + offsetX;
        *wy = ly * scale + offsetY;
    }
};
