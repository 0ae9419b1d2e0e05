/*
 * Compares two drawn frames texel by texel. FrameOf gathers each object's frame, Between builds
 * the mapping from one texel space to the other, and CornersMayMeet uses it both ways to drop
 * pairs that cannot touch. What remains is a scan over the smaller frame that looks up the
 * matching texel of the larger one and stops at the first hit.
 */
#include "Quarnel/GUI/GameObjectIntersect.h"

#include "Kit/HGE.h"
#include "Quarnel/Core/AffineTransform.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/GUI/GameObjectBase.h"
#include "Quarnel/Render/Animation.h"

namespace Quarnel {

namespace {

// An object's current frame in texel coordinates, with what the tests need of it.
struct SFrame
{
    HTEXTURE texture;
    int textureWidth, textureHeight;
    float fx, fy, w, h;
    float hotX, hotY;
    PelfroFramework::CEntity::SScreenTransform at;
};

// Fills the frame only when the object has an animation; on false its contents must not be read.
bool FrameOf(HGE* kit, const CGameObjectBase& object, SFrame* frame)
{
    const CAnimation* animation = object.GetAnimation();
    if (!animation)
        return false;
    frame->texture = animation->hgeSprite::GetTexture();
    frame->textureWidth = kit->Texture_GetWidth(frame->texture);
    frame->textureHeight = kit->Texture_GetHeight(frame->texture);
    const hgeVertex& first = animation->GetQuad().v[0];
    // Texture coordinates are fractions of the whole texture: 0.25 on a texture 256 texels wide is
    // texel 64.
    frame->fx = float(frame->textureWidth) * first.tx;
    frame->fy = float(frame->textureHeight) * first.ty;
    frame->w = animation->GetWidth();
    frame->h = animation->GetHeight();
    animation->GetHotSpot(&frame->hotX, &frame->hotY);
    frame->at = object.GetScrTransform();
    return true;
}

// From X's texel space into Y's.
AffineTransform Between(const SFrame& x, const SFrame& y)
{
    // The steps apply in the order written. The first four place X on the screen: with hot spot
    // (16, 16), scale 2, no rotation and position (100, 100), the point (20, 16) becomes (4, 0),
    // then (8, 0), then (108, 100). The last four undo Y's placement, so they run in the opposite
    // order with inverse values.
    AffineTransform t;
    t.Translate(-x.hotX, -x.hotY);
    t.Scale(x.at.scaleX, x.at.scaleY);
    t.Rotate(x.at.angle);
    t.Translate(x.at.x, x.at.y);
    t.Translate(-y.at.x, -y.at.y);
    t.Rotate(-y.at.angle);
    t.Scale(1.0f / y.at.scaleX, 1.0f / y.at.scaleY);
    t.Translate(y.hotX, y.hotY);
    return t;
}

// False when X's four corners all lie beyond one side of Y's frame.
bool CornersMayMeet(const SFrame& x, const SFrame& y, const AffineTransform& xToY)
{
    // The corners are the outermost texels, hence the -1: a frame 32 wide starting at 0 has
    // corners at 0 and 31.
    const float cx[4] = {x.fx, x.fx, x.fx + x.w - 1, x.fx + x.w - 1};
    const float cy[4] = {x.fy, x.fy + x.h - 1, x.fy, x.fy + x.h - 1};
    int left = 0, right = 0, above = 0, below = 0;
    for (int i = 0; i < 4; ++i) {
        float px, py;
        xToY.Apply(cx[i], cy[i], px, py);
        left += px < y.fx;
        right += px >= y.fx + y.w;
        above += py < y.fy;
        below += py >= y.fy + y.h;
    }
    // Only four corners beyond the same side rule out a meeting; corners spread over several sides
    // may still span the frame.
    return left < 4 && right < 4 && above < 4 && below < 4;
}

// Points off the texture count as fully transparent, which also keeps the read inside the locked
// memory. The result is 0 to 255, so the threshold is on that scale, and a threshold of 255 never
// gives a hit.
DWORD Alpha(const DWORD* texels, const SFrame& frame, int x, int y)
{
    if (x < 0 || y < 0 || x >= frame.textureWidth || y >= frame.textureHeight)
        return 0;
    return texels[size_t(y) * size_t(frame.textureWidth) + size_t(x)] >> 24;
}

} // namespace

bool IsIntersect(const CGameObjectBase& a, const CGameObjectBase& b, float alphaThreshold)
{
    HGE* kit = PelfroFramework::GetEngineKit();
    SFrame fa, fb;
    if (!kit || !FrameOf(kit, a, &fa) || !FrameOf(kit, b, &fb))
        return false;
    // One direction is not enough for rotated frames: a gap may show only along the other frame's
    // sides.
    if (!CornersMayMeet(fb, fa, Between(fb, fa)) || !CornersMayMeet(fa, fb, Between(fa, fb)))
        return false;

    // Fewer texels to visit: a 32 by 32 frame against a 128 by 128 one costs at most 1024 steps
    // instead of 16384. Scale plays no part in the choice.
    const bool aIsSmaller = fa.w * fa.h <= fb.w * fb.h;
    const SFrame& s = aIsSmaller ? fa : fb;
    const SFrame& l = aIsSmaller ? fb : fa;
    const AffineTransform sToL = Between(s, l);

    // Whole textures are locked: one texture may hold both frames, and a texture locks once.
    const DWORD* sTexels = kit->Texture_Lock(s.texture, true, 0, 0, 0, 0);
    if (!sTexels)
        return false;
    const bool shared = l.texture == s.texture;
    const DWORD* lTexels = shared ? sTexels : kit->Texture_Lock(l.texture, true, 0, 0, 0, 0);
    bool hit = false;
    // If the second lock fails the answer stays false, and the first texture is still unlocked
    // below.
    if (lTexels) {
        const int x0 = int(s.fx), y0 = int(s.fy);
        const int x1 = x0 + int(s.w), y1 = y0 + int(s.h);
        for (int y = y0; y < y1 && !hit; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (float(Alpha(sTexels, s, x, y)) <= alphaThreshold)
                    continue;
                float p, q;
                sToL.Apply(float(x), float(y), p, q);
                // The range is tested before the cast, which then picks the texel holding the
                // point: 10.9 reads texel 10.
                if (l.fx <= p && p < l.fx + l.w && l.fy <= q &&
                    q<l.fy + l.h&& float(Alpha(lTexels, l, int(p), int(q)))> alphaThreshold) {
                    hit = true;
                    break;
                }
            }
        }
        if (!shared)
            kit->Texture_Unlock(l.texture);
    }
    kit->Texture_Unlock(s.texture);
    return hit;
}

} // namespace Quarnel
