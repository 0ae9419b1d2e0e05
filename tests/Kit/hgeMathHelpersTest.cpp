// Rectangle, vector and colour helpers: growing a clean rectangle, edges and overlaps;
// angles, rotation, normalising a zero vector; colour conversions both ways, clamping on
// the way out, and HSV round trips.
#include "Kit/hgeColor.h"
#include "Kit/hgeRect.h"
#include "Kit/hgeVector.h"

#include <gtest/gtest.h>

TEST(hgeRect, GrowsFromCleanAndTestsEdges)
{
    hgeRect r;
    EXPECT_TRUE(r.IsClean());
    r.Encapsulate(5, 5);
    EXPECT_FALSE(r.IsClean());
    EXPECT_EQ(r.x1, 5);
    EXPECT_EQ(r.x2, 5);
    r.Encapsulate(-1, 10);
    r.Encapsulate(3, 2);
    EXPECT_EQ(r.x1, -1);
    EXPECT_EQ(r.y1, 2);
    EXPECT_EQ(r.x2, 5);
    EXPECT_EQ(r.y2, 10);
    EXPECT_TRUE(r.TestPoint(-1, 2));
    EXPECT_FALSE(r.TestPoint(5, 5)); // right edge is outside
    EXPECT_FALSE(r.TestPoint(0, 10));
    hgeRect touching(5, 10, 6, 11);
    EXPECT_TRUE(r.Intersect(&touching)); // touching counts
    hgeRect far(6, 0, 7, 1);
    EXPECT_FALSE(r.Intersect(&far));
    r.SetRadius(0, 0, 2);
    EXPECT_EQ(r.x1, -2);
    EXPECT_EQ(r.y2, 2);
    r.Clear();
    r.Encapsulate(9, 9);
    EXPECT_EQ(r.x1, 9);
}

TEST(hgeVector, ArithmeticAnglesAndRotation)
{
    hgeVector a(3, 4);
    EXPECT_FLOAT_EQ(a.Length(), 5);
    EXPECT_FLOAT_EQ(a % hgeVector(1, 1), 7);
    EXPECT_EQ(-a, hgeVector(-3, -4));
    EXPECT_EQ(a * 2 - hgeVector(1, 1), hgeVector(5, 7));
    EXPECT_NEAR(hgeVector(1, 0) ^ hgeVector(0, 2), 1.5707964, 1e-6);
    EXPECT_NEAR(hgeVector(0, -1).Angle(), -1.5707964, 1e-6);
    EXPECT_NEAR(hgeVector(1, 1) ^ hgeVector(2, 2), 0.0, 1e-3); // rounding must not give NaN

    hgeVector r(1, 0);
    r.Rotate(1.5707964f);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);

    hgeVector zero;
    zero.Normalize();
    EXPECT_EQ(zero, hgeVector(0, 0));
    a.Clamp(2.5f);
    EXPECT_FLOAT_EQ(a.Length(), 2.5f);
    EXPECT_FLOAT_EQ(a.x, 1.5f);
}

TEST(hgeColor, HardwareColoursRoundTripAndClamp)
{
    for (DWORD c : {0x00000000u, 0xFFFFFFFFu, 0x80FF0000u, 0x12345678u, 0x7F010203u}) {
        EXPECT_EQ(hgeColorRGB(c).GetHWColor(), c);
        EXPECT_EQ(hgeColorHSV(c).GetHWColor(), c) << std::hex << c;
    }
    hgeColorRGB c(0.5f, 1.0f, 0.0f, 1.0f);
    hgeColorRGB d = c + hgeColorRGB(0.75f, -0.5f, -0.25f, 0.5f);
    EXPECT_EQ(d.GetHWColor(), 0xFFFF8000u); // out of range components clamp when converted
    EXPECT_FLOAT_EQ(d.r, 1.25f);
    d.Clamp();
    EXPECT_FLOAT_EQ(d.r, 1.0f);
    EXPECT_FLOAT_EQ(d.b, 0.0f);
    EXPECT_EQ((c * 0.5f).GetHWColor(), 0x80408000u);
    EXPECT_EQ(hgeColorRGB(-5.0f, 2.0f, 0.0f, -1.0f).GetHWColor(), 0x0000FF00u);

    hgeColorHSV red(0xFFFF0000);
    EXPECT_FLOAT_EQ(red.h, 0);
    EXPECT_FLOAT_EQ(red.s, 1);
    EXPECT_FLOAT_EQ(red.v, 1);
    EXPECT_EQ(hgeColorHSV(1.0f / 3.0f, 1, 1, 1).GetHWColor(), 0xFF00FF00u);
    EXPECT_EQ(hgeColorHSV(1.0f, 1, 1, 1).GetHWColor(), 0xFFFF0000u); // hue 1 is red again
}
