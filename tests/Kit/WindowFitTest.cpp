// The logical screen's fit into a window: the picture into the pixels the window shows, the
// mouse back through the same fit, also when SDL takes the window for a size it is not.
#include "Kit/WindowFit.h"

#include <gtest/gtest.h>

namespace {

struct SPoint
{
    float x, y;
};

struct SFitCase
{
    const char* name;
    int unitsWidth, unitsHeight;   // SDL's window size
    int pixelsWidth, pixelsHeight; // SDL's drawable size
    int realWidth, realHeight;     // the window's own size, 0 when unknown
    int drawableWidth, drawableHeight;
    float scale, offsetX, offsetY; // of the picture
    SPoint window;                 // a mouse position in window units
    SPoint logical;                // where it lands on the logical screen
};

const SFitCase kCases[] = {
    {"window of the logical size", 1024, 768, 1024, 768, 0, 0, 1024, 768, 1.0f, 0.0f, 0.0f, {100, 50}, {100, 50}},
    // Full screen asked for, not honoured: SDL says desktop, the window stayed.
    {"full screen the desktop ignored", 1280, 1024, 1280, 1024, 1024, 768, 1024, 768, 1.0f, 0.0f, 0.0f, {0, 0}, {0, 0}},
    {"ignored full screen, far corner",
     1280,
     1024,
     1280,
     1024,
     1024,
     768,
     1024,
     768,
     1.0f,
     0.0f,
     0.0f,
     {1023, 767},
     {1023, 767}},
    // Full screen honoured: bars above and below, the menu's top row still shows.
    {"honoured full screen", 1280, 1024, 1280, 1024, 1280, 1024, 1280, 1024, 1.25f, 0.0f, 32.0f, {640, 32}, {512, 0}},
    {"wide desktop", 1920, 1080, 1920, 1080, 1920, 1080, 1920, 1080, 1.40625f, 240.0f, 0.0f, {240, 540}, {0, 384}},
    {"real size unknown", 1280, 1024, 1280, 1024, 0, 0, 1280, 1024, 1.25f, 0.0f, 32.0f, {640, 512}, {512, 384}},
    // Twice as many pixels as window units: the picture in pixels, the mouse in units.
    {"high density", 1024, 768, 2048, 1536, 0, 0, 2048, 1536, 2.0f, 0.0f, 0.0f, {512, 384}, {512, 384}},
    {"high density, real size known",
     1280,
     1024,
     2560,
     2048,
     2048,
     1536,
     2048,
     1536,
     2.0f,
     0.0f,
     0.0f,
     {1023, 767},
     {1023, 767}},
    {"no drawable size yet", 800, 600, 0, 0, 0, 0, 800, 600, 0.78125f, 0.0f, 0.0f, {400, 300}, {512, 384}},
};

} // namespace

TEST(WindowFitTest, PictureAndMouseShareOneFit)
{
    for (const SFitCase& c : kCases) {
        WindowFit fit = WindowFit::Make(c.unitsWidth, c.unitsHeight, c.pixelsWidth, c.pixelsHeight, c.realWidth,
                                        c.realHeight, 1024, 768);
        EXPECT_EQ(fit.drawableWidth, c.drawableWidth) << c.name;
        EXPECT_EQ(fit.drawableHeight, c.drawableHeight) << c.name;
        EXPECT_FLOAT_EQ(fit.picture.scale, c.scale) << c.name;
        EXPECT_FLOAT_EQ(fit.picture.offsetX, c.offsetX) << c.name;
        EXPECT_FLOAT_EQ(fit.picture.offsetY, c.offsetY) << c.name;
        float x = 0, y = 0;
        fit.mouse.WindowToLogical(c.window.x, c.window.y, &x, &y);
        EXPECT_FLOAT_EQ(x, c.logical.x) << c.name;
        EXPECT_FLOAT_EQ(y, c.logical.y) << c.name;
        // The whole logical screen lies inside the drawable.
        float right = 0, bottom = 0;
        fit.picture.LogicalToWindow(1024, 768, &right, &bottom);
        EXPECT_LE(right, float(fit.drawableWidth) + 0.01f) << c.name;
        EXPECT_LE(bottom, float(fit.drawableHeight) + 0.01f) << c.name;
    }
}
