/*
 * Holds a colour as four independent floats and does arithmetic on them component by component.
 * Results are not limited along the way, so sums and differences may leave 0 to 1 until Clamp is
 * called. SetHWColor and GetHWColor are the way in from and out to packed colours.
 */
#pragma once
// An alpha, hue, saturation, value colour as four floats from 0 to 1; converts to and from
// the 32-bit ARGB colour. Hue 0 and 1 are both red.

#include "Kit/HGE.h"

class hgeColorHSV
{
public:
    float h, s, v, a;

    hgeColorHSV(float _h, float _s, float _v, float _a) : h(_h), s(_s), v(_v), a(_a) {}
    // Explicit, so that a plain number is not silently turned into a colour in an expression.
    explicit hgeColorHSV(DWORD col) { SetHWColor(col); }
    hgeColorHSV() : h(0), s(0), v(0), a(0) {}

    hgeColorHSV operator-(const hgeColorHSV& c) const { return hgeColorHSV(h - c.h, s - c.s, v - c.v, a - c.a); }
    // Hue is added like any other component and does not go round the circle: 0.9 + 0.2 gives 1.1,
    // which Clamp cuts to 1 and does not turn into 0.1.
    hgeColorHSV operator+(const hgeColorHSV& c) const { return hgeColorHSV(h + c.h, s + c.s, v + c.v, a + c.a); }
    hgeColorHSV operator*(const hgeColorHSV& c) const { return hgeColorHSV(h * c.h, s * c.s, v * c.v, a * c.a); }
    hgeColorHSV& operator-=(const hgeColorHSV& c)
    {
        *this = *this - c;
        return *this;
    }
    hgeColorHSV& operator+=(const hgeColorHSV& c)
    {
        *this = *this + c;
        return *this;
    }
    // The floats are compared exactly, so colours that differ only by rounding count as different.
    bool operator==(const hgeColorHSV& c) const { return h == c.h && s == c.s && v == c.v && a == c.a; }
    bool operator!=(const hgeColorHSV& c) const { return !(*this == c); }
    hgeColorHSV operator/(float k) const { return hgeColorHSV(h / k, s / k, v / k, a / k); }
    // Alpha is scaled along with the other three, so a fade by this operator also changes hue.
    hgeColorHSV operator*(float k) const { return hgeColorHSV(h * k, s * k, v * k, a * k); }
    hgeColorHSV& operator*=(float k)
    {
        *this = *this * k;
        return *this;
    }

    void Clamp();
    void SetHWColor(DWORD col);
    DWORD GetHWColor() const;
};
