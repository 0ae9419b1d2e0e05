#pragma once
// The game's cursor pictures, drawn in code: an arrow, a gold arrow for active spots, a
// magnifying glass and door arrows in eight directions, each 32x32 A8R8G8B8 (0xAARRGGBB,
// top row first) with its hot spot. Shared by the build step that embeds them as system
// cursors and by the tool that writes the cursor sprites of the demo data.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace CursorShapes {

constexpr int kSize = 32;

struct SShape
{
    std::string name;
    int hotX, hotY;
    std::vector<uint32_t> argb; // kSize * kSize
};

struct SPoint
{
    float x, y;
};

inline bool Inside(const std::vector<SPoint>& poly, float x, float y)
{
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > y) != (poly[j].y > y) &&
            x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}

inline float SegmentDistance(SPoint a, SPoint b, float x, float y)
{
    float dx = b.x - a.x, dy = b.y - a.y;
    float t = ((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy);
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    float ex = a.x + t * dx - x, ey = a.y + t * dy - y;
    return std::sqrt(ex * ex + ey * ey);
}

inline float EdgeDistance(const std::vector<SPoint>& poly, float x, float y)
{
    float best = 1e9f;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        best = std::fmin(best, SegmentDistance(poly[j], poly[i], x, y));
    return best;
}

inline uint32_t Pack(float a, uint32_t rgb)
{
    return uint32_t(std::lround(std::fmax(0.0f, std::fmin(1.0f, a)) * 255.0f)) << 24 | (rgb & 0xFFFFFF);
}

// Four by four samples a pixel: a dark outline of 1.5 pixels around a filled polygon.
inline std::vector<uint32_t> DrawPolygon(const std::vector<SPoint>& poly, uint32_t fill, uint32_t outline)
{
    std::vector<uint32_t> argb(kSize * kSize, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            int inner = 0, edge = 0;
            for (int s = 0; s < 16; ++s) {
                float px = x + (s % 4 + 0.5f) / 4.0f, py = y + (s / 4 + 0.5f) / 4.0f;
                bool in = Inside(poly, px, py);
                float d = EdgeDistance(poly, px, py);
                if (d < 1.5f)
                    edge++;
                else if (in)
                    inner++;
            }
            if (edge >= inner && edge)
                argb[y * kSize + x] = Pack((edge + inner) / 16.0f, outline);
            else if (inner)
                argb[y * kSize + x] = Pack((edge + inner) / 16.0f, fill);
        }
    return argb;
}

inline std::vector<uint32_t> DrawGlass()
{
    std::vector<uint32_t> argb(kSize * kSize, 0);
    const float cx = 12.5f, cy = 12.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            int ring = 0, lens = 0, handle = 0;
            for (int s = 0; s < 16; ++s) {
                float px = x + (s % 4 + 0.5f) / 4.0f, py = y + (s / 4 + 0.5f) / 4.0f;
                float r = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
                if (r > 7.5f && r < 10.5f)
                    ring++;
                else if (r <= 7.5f)
                    lens++;
                else if (SegmentDistance({19.5f, 19.5f}, {29.0f, 29.0f}, px, py) < 2.2f)
                    handle++;
            }
            if (ring + handle)
                argb[y * kSize + x] = Pack((ring + handle) / 16.0f, ring >= handle ? 0xD8B25A : 0x5A3A1E);
            else if (lens)
                argb[y * kSize + x] = Pack(lens / 16.0f * 0.35f, 0xCFE8FF);
        }
    return argb;
}

// An arrow pointing along the angle (radians, 0 to the right, screen y down), centred.
inline std::vector<uint32_t> DrawDoorArrow(float angle)
{
    const SPoint local[] = {{-11, -4}, {1, -4}, {1, -10}, {12, 0}, {1, 10}, {1, 4}, {-11, 4}};
    std::vector<SPoint> poly;
    float c = std::cos(angle), s = std::sin(angle);
    for (SPoint p : local)
        poly.push_back({16.0f + p.x * c - p.y * s, 16.0f + p.x * s + p.y * c});
    return DrawPolygon(poly, 0xF2E6C0, 0x2A1C10);
}

inline std::vector<SShape> All()
{
    const std::vector<SPoint> arrow = {{1, 1}, {1, 23}, {7, 17}, {11, 27}, {15, 25}, {11, 16}, {19, 16}};
    const float q = 3.14159265f / 4.0f;
    return {
        {"CursorDefault", 1, 1, DrawPolygon(arrow, 0xF4F0E6, 0x1E1812)},
        {"CursorActive", 1, 1, DrawPolygon(arrow, 0xF0C040, 0x3A2408)},
        {"CursorGlass", 12, 12, DrawGlass()},
        {"CursorDoorLeft", 16, 16, DrawDoorArrow(4 * q)},
        {"CursorDoorRight", 16, 16, DrawDoorArrow(0)},
        {"CursorDoorUp", 16, 16, DrawDoorArrow(6 * q)},
        {"CursorDoorDown", 16, 16, DrawDoorArrow(2 * q)},
        {"CursorDoorRightUp", 16, 16, DrawDoorArrow(7 * q)},
        {"CursorDoorRightDown", 16, 16, DrawDoorArrow(1 * q)},
        {"CursorDoorLeftUp", 16, 16, DrawDoorArrow(5 * q)},
        {"CursorDoorLeftDown", 16, 16, DrawDoorArrow(3 * q)},
    };
}

} // namespace CursorShapes
