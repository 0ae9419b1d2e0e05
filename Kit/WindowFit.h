#pragma once
// How the logical screen fits a window: the picture letterboxed into the pixels the window
// really shows, and the mouse, which SDL gives in window units, mapped back through the
// same fit. SDL's own sizes are taken unless the window's real size is known and differs
// (a full-screen request the desktop did not honour): then that size holds, in pixels and,
// at SDL's ratio of units to pixels, in window units.

#include "Kit/Letterbox.h"

struct WindowFit
{
    int drawableWidth = 0; // pixels
    int drawableHeight = 0;
    Letterbox picture; // in drawable pixels
    Letterbox mouse;   // in window units

    // units: SDL's window size; pixels: SDL's drawable size; real: the window's own size in
    // pixels, 0 when unknown.
    static WindowFit Make(int unitsWidth, int unitsHeight, int pixelsWidth, int pixelsHeight, int realWidth,
                          int realHeight, int logicalWidth, int logicalHeight)
    {
        if (pixelsWidth <= 0 || pixelsHeight <= 0) {
            pixelsWidth = unitsWidth;
            pixelsHeight = unitsHeight;
        }
        if (realWidth > 0 && realHeight > 0 && pixelsWidth > 0 && pixelsHeight > 0) {
            unitsWidth = int(double(realWidth) * unitsWidth / pixelsWidth + 0.5);
            unitsHeight = int(double(realHeight) * unitsHeight / pixelsHeight + 0.5);
            pixelsWidth = realWidth;
            pixelsHeight = realHeight;
        }
        WindowFit fit;
        fit.drawableWidth = pixelsWidth;
        fit.drawableHeight = pixelsHeight;
        fit.picture = Letterbox::Fit(pixelsWidth, pixelsHeight, logicalWidth, logicalHeight);
        fit.mouse = Letterbox::Fit(unitsWidth, unitsHeight, logicalWidth, logicalHeight);
        return fit;
    }
};
