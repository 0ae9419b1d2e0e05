/*
 * Keeps two floats in plain public fields and does its arithmetic inline, so there is no hidden
 * state to keep in step. Binary operators return new vectors, while the compound ones, Clamp,
 * Normalize and Rotate change the object itself. Length and Angle both rest on Dot, and the free
 * operators at the end forward to members.
 */
#pragma once
// A 2D vector of floats with the kit's operators: ^ gives the angle between two vectors,
// % their dot product. Normalize leaves a zero vector as it is.

#include <cmath>

class hgeVector
{
public:
    float x, y;

    hgeVector(float _x, float _y) : x(_x), y(_y) {}
    hgeVector() : x(0), y(0) {}

    hgeVector operator-() const { return hgeVector(-x, -y); }
    hgeVector operator-(const hgeVector& v) const { return hgeVector(x - v.x, y - v.y); }
    hgeVector operator+(const hgeVector& v) const { return hgeVector(x + v.x, y + v.y); }
    hgeVector& operator-=(const hgeVector& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    hgeVector& operator+=(const hgeVector& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    bool operator==(const hgeVector& v) const { return x == v.x && y == v.y; }
    bool operator!=(const hgeVector& v) const { return !(*this == v); }
    hgeVector operator/(float scalar) const { return hgeVector(x / scalar, y / scalar); }
    hgeVector operator*(float scalar) const { return hgeVector(x * scalar, y * scalar); }
    hgeVector& operator*=(float scalar)
    {
        x *= scalar;
        y *= scalar;
        return *this;
    }

    float Dot(const hgeVector* v) const { return x * v->x + y * v->y; }
    float Length() const { return std::sqrt(Dot(this)); }
    // The angle with v, or with the x axis when v is null, in radians.
    float Angle(const hgeVector* v = nullptr) const
    {
        // Works on normalized copies, so neither operand changes. The result is unsigned, 0 to pi;
        // the atan2 branch below is signed. A zero vector gives a dot product of 0 and so pi/2.
        if (v) {
            hgeVector s = *this, t = *v;
            s.Normalize();
            t.Normalize();
            // Rounding can push the product of two unit vectors just past 1, where acos would
            // return NaN.
            float c = s.Dot(&t);
            if (c > 1.0f)
                c = 1.0f;
            if (c < -1.0f)
                c = -1.0f;
            return std::acos(c);
        }
        return std::atan2(y, x);
    }
    void Clamp(const float max)
    {
        // The length is taken once, before x changes, so both parts get one factor: (3, 4) clamped
        // to 2.5 has length 5 and becomes (1.5, 2).
        float len = Length();
        if (len > max) {
            x *= max / len;
            y *= max / len;
        }
    }
    hgeVector* Normalize()
    {
        float len = Length();
        if (len > 0.0f) {
            x /= len;
            y /= len;
        }
        return this;
    }
    hgeVector* Rotate(float a)
    {
        float c = std::cos(a), s = std::sin(a);
        // y still needs the old x, so the new x waits in nx.
        float nx = x * c - y * s;
        y = x * s + y * c;
        x = nx;
        return this;
    }
};

inline hgeVector operator*(float s, const hgeVector& v)
{
    return v * s;
}
inline float operator^(const hgeVector& v, const hgeVector& u)
{
    return v.Angle(&u);
}
inline float operator%(const hgeVector& v, const hgeVector& u)
{
    return v.Dot(&u);
}
