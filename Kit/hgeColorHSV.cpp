/*
 * Converts between 32-bit ARGB and hue, saturation and value, going through hgeColorRGB both ways
 * for the packing. Hue is worked out on a scale of six sectors around the colour circle and stored
 * divided by 6, so it fits 0 to 1.
 */
#include "Kit/hgeColorHSV.h"

#include "Kit/hgeColorRGB.h"

#include <cmath>

namespace {
float Clamped(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}
} // namespace

void hgeColorHSV::Clamp()
{
    h = Clamped(h);
    s = Clamped(s);
    v = Clamped(v);
    a = Clamped(a);
}

void hgeColorHSV::SetHWColor(DWORD col)
{
    hgeColorRGB c(col);
    a = c.a;
    float maxc = std::fmax(c.r, std::fmax(c.g, c.b));
    float minc = std::fmin(c.r, std::fmin(c.g, c.b));
    float delta = maxc - minc;
    v = maxc;
    // Greys have no hue, and returning here avoids dividing by zero; black also ends here, so maxc
    // is above 0 below.
    if (delta <= 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = delta / maxc;
    float hue;
    if (c.r == maxc)
        hue = (c.g - c.b) / delta;
    else if (c.g == maxc)
        hue = 2.0f + (c.b - c.r) / delta;
    else
        hue = 4.0f + (c.r - c.g) / delta;
    hue /= 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083, stored as
    // about 0.917.
    if (hue < 0.0f)
        hue += 1.0f;
    h = hue;
}

DWORD hgeColorHSV::GetHWColor() const
{
    float r, g, b;
    if (s <= 0.0f) {
        r = g = b = v;
    } else {
        float hue = Clamped(h) * 6.0f;
        // Hue 1 is the same red as hue 0 and would otherwise fall into the default sector.
        if (hue >= 6.0f)
            hue = 0.0f;
        int sector = int(hue);
        float f = hue - float(sector);
        // For h = 0.5 and s = v = 1, the sector is 3 and f is 0, so p = 0 and q = 1, which gives
        // cyan.
        float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
        switch (sector) {
        case 0:
            r = v, g = t, b = p;
            break;
        case 1:
            r = q, g = v, b = p;
            break;
        case 2:
            r = p, g = v, b = t;
            break;
        case 3:
            r = p, g = q, b = v;
            break;
        case 4:
            r = t, g = p, b = v;
            break;
        default:
            r = v, g = p, b = q;
            break;
        }
    }
    // Saturation, value and alpha are not clamped above; hgeColorRGB limits the resulting
    // components when packing them.
    return hgeColorRGB(r, g, b, a).GetHWColor();
}
