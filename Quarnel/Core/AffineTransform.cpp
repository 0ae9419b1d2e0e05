/*
 * Composes 2D transforms step by step and maps points and quads through them.
 */
#include "Quarnel/Core/AffineTransform.h"

#include "Kit/HGE.h"

#include <cmath>

namespace Quarnel {

bool AffineTransform::IsIdentity() const
{
    return *this == AffineTransform();
}

void AffineTransform::Concat(const AffineTransform& o)
{
    // Built in a temporary because each sum needs the old values, and o may be this same object.
    AffineTransform r;
    r.a = a * o.a + b * o.c;
    r.b = a * o.b + b * o.d;
    r.c = c * o.a + d * o.c;
    r.d = c * o.b + d * o.d;
    r.tx = tx * o.a + ty * o.c + o.tx;
    r.ty = tx * o.b + ty * o.d + o.ty;
    *this = r;
}

void AffineTransform::Rotate(float angle)
{
    float cs = std::cos(angle), sn = std::sin(angle);
    Concat(AffineTransform(cs, sn, -sn, cs, 0.0f, 0.0f));
}

void AffineTransform::Scale(float sx, float sy)
{
    Concat(AffineTransform(sx, 0.0f, 0.0f, sy, 0.0f, 0.0f));
}

void AffineTransform::Translate(float x, float y)
{
    // Translate(10, 0) then Scale(2, 2) sends the origin to (20, 0); the other order sends it to
    // (10, 0).
    Concat(AffineTransform(1.0f, 0.0f, 0.0f, 1.0f, x, y));
}

void AffineTransform::Apply(float x, float y, float& outX, float& outY) const
{
    outX = x * a + y * c + tx;
    outY = x * b + y * d + ty;
}

void AffineTransform::TransformQuad(hgeQuad& quad) const
{
    // Apply takes x and y by value, so writing the result into the same vertex does not disturb
    // the second sum.
    for (hgeVertex& v : quad.v)
        Apply(v.x, v.y, v.x, v.y);
}

} // namespace Quarnel
