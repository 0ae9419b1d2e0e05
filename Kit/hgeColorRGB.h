#pragma once
// An ARGB colour as four floats from 0 to 1 for colour arithmetic. Components may leave
// that range during calculations; Clamp brings them back, and GetHWColor clamps on the way
// out so that any value converts to a valid 32-bit colour.

#include "Kit/HGE.h"

class hgeColorRGB
{
public:
    float r, g, b, a;

    hgeColorRGB(float _r, float _g, float _b, float _a) : r(_r), g(_g), b(_b), a(_a) {}
    explicit hgeColorRGB(DWORD col) { SetHWColor(col); }
    hgeColorRGB() : r(0), g(0), b(0), a(0) {}

    hgeColorRGB operator-(const hgeColorRGB& c) const { return hgeColorRGB(r - c.r, g - c.g, b - c.b, a - c.a); }
    hgeColorRGB operator+(const hgeColorRGB& c) const { return hgeColorRGB(r + c.r, g + c.g, b + c.b, a + c.a); }
    hgeColorRGB operator*(const hgeColorRGB& c) const { return hgeColorRGB(r * c.r, g * c.g, b * c.b, a * c.a); }
    hgeColorRGB& operator-=(const hgeColorRGB& c)
    {
        *this = *this - c;
        return *this;
    }
    hgeColorRGB& operator+=(const hgeColorRGB& c)
    {
        *this = *this + c;
        return *this;
    }
    bool operator==(const hgeColorRGB& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const hgeColorRGB& c) const { return !(*this == c); }
    hgeColorRGB operator/(float s) const { return hgeColorRGB(r / s, g / s, b / s, a / s); }
    hgeColorRGB operator*(float s) const { return hgeColorRGB(r * s, g * s, b * s, a * s); }
    hgeColorRGB& operator*=(float s)
    {
        *this = *this * s;
        return *this;
    }

    void Clamp()
    {
        r = Clamped(r);
        g = Clamped(g);
        b = Clamped(b);
        a = Clamped(a);
    }
    void SetHWColor(DWORD col)
    {
        a = float((col >> 24) & 0xFF) / 255.0f;
        r = float((col >> 16) & 0xFF) / 255.0f;
        g = float((col >> 8) & 0xFF) / 255.0f;
        b = float(col & 0xFF) / 255.0f;
    }
    DWORD GetHWColor() const { return (Byte(a) << 24) | (Byte(r) << 16) | (Byte(g) << 8) | Byte(b); }

    // A component in 0..1 as a byte, rounded so that SetHWColor and GetHWColor round-trip.
    static DWORD Byte(float v) { return DWORD(Clamped(v) * 255.0f + 0.5f); }

private:
    static float Clamped(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
};

inline hgeColorRGB operator*(float s, const hgeColorRGB& c)
{
    return c * s;
}
