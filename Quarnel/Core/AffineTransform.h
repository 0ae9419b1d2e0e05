#pragma once
// A 2x3 affine matrix (a, b, c, d, tx, ty) acting on row vectors: a point (x, y) maps to
// (x*a + y*c + tx, x*b + y*d + ty). Each step operation appends its matrix on the right,
// so the steps apply to points in the order they were called. A plain value; any thread.

struct hgeQuad;

namespace Quarnel {

struct AffineTransform
{
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    AffineTransform() = default;
    AffineTransform(float a_, float b_, float c_, float d_, float tx_, float ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_)
    {
    }
    static AffineTransform Identity() { return AffineTransform(); }
    bool IsIdentity() const;

    // this := this x other: this transform first, then the other.
    void Concat(const AffineTransform& other);
    void Rotate(float angle);
    void Scale(float sx, float sy);
    void Translate(float x, float y);

    void Apply(float x, float y, float& outX, float& outY) const;
    // Maps the positions of the quad's four vertices; texture coordinates, colours and z stay.
    void TransformQuad(hgeQuad& quad) const;

    bool operator==(const AffineTransform& o) const
    {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

} // namespace Quarnel
