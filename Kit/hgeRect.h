/*
 * Holds four edges exactly as given, without sorting them, plus a flag that tells an empty box
 * from one at the origin; callers clear it, feed in points and then read the edges.
 */
#pragma once
// An axis-aligned rectangle as the kit's helpers use it (bounding boxes, hit tests).
// A clean rectangle holds no point yet; Encapsulate grows it.

class hgeRect
{
public:
    float x1, y1, x2, y2;

    hgeRect(float _x1, float _y1, float _x2, float _y2) : x1(_x1), y1(_y1), x2(_x2), y2(_y2), bClean(false) {}
    hgeRect() : x1(0), y1(0), x2(0), y2(0), bClean(true) {}

    void Clear() { bClean = true; }
    bool IsClean() const { return bClean; }
    void Set(float _x1, float _y1, float _x2, float _y2)
    {
        x1 = _x1;
        y1 = _y1;
        x2 = _x2;
        y2 = _y2;
        bClean = false;
    }
    void SetRadius(float x, float y, float r) { Set(x - r, y - r, x + r, y + r); }
    void Encapsulate(float x, float y)
    {
        if (bClean) {
            x1 = x2 = x;
            y1 = y2 = y;
            bClean = false;
            return;
        }
        if (x < x1)
            x1 = x;
        if (x > x2)
            x2 = x;
        if (y < y1)
            y1 = y;
        if (y > y2)
            y2 = y;
    }
    // Left and top edges count as inside, right and bottom do not: a span of 0 to 10 takes 0 but
    // not 10.
    bool TestPoint(float x, float y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
    bool Intersect(const hgeRect* rect) const
    {
        // Rectangles that merely touch along an edge do intersect here.
        return !(x2 < rect->x1 || rect->x2 < x1 || y2 < rect->y1 || rect->y2 < y1);
    }

private:
    bool bClean;
};
