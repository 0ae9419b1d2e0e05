/*
 * Plays frames of a texture by changing the sprite's texture coordinates over time. Update
 * collects elapsed time and, for each full frame period, passes the next number to SetFrame, which
 * wraps it into range and has ShowFrame compute the coordinates. The sprite's own rectangle stays
 * on the first frame, as the origin from which the others are counted. Mode supplies the starting
 * end and the end-of-run behaviour, while nDelta holds the current direction and can flip during
 * ping-pong.
 */
#include "Kit/hgeAnimation.h"

#include <cmath>

hgeAnimation::hgeAnimation(HTEXTURE tex, int nframes, float FPS, float x, float y, float w, float h)
    : hgeSprite(tex, x, y, w, h), orig_width(tex ? hge->Texture_GetWidth(tex, true) : 0), bPlaying(false), fSpeed(0.0f),
      fSinceLastFrame(-1.0f), Mode(HGEANIM_FWD | HGEANIM_LOOP), nDelta(1), nFrames(nframes), nCurFrame(0)
{
    SetSpeed(FPS);
    SetFrame(0);
}

hgeAnimation::hgeAnimation(const hgeAnimation& anim)
    : hgeSprite(anim), orig_width(anim.orig_width), bPlaying(anim.bPlaying), fSpeed(anim.fSpeed),
      fSinceLastFrame(anim.fSinceLastFrame), Mode(anim.Mode), nDelta(anim.nDelta), nFrames(anim.nFrames),
      nCurFrame(anim.nCurFrame)
{
}

hgeAnimation& hgeAnimation::operator=(const hgeAnimation& anim)
{
    if (this == &anim)
        return *this;
    hgeSprite::operator=(anim);
    orig_width = anim.orig_width;
    bPlaying = anim.bPlaying;
    fSpeed = anim.fSpeed;
    fSinceLastFrame = anim.fSinceLastFrame;
    Mode = anim.Mode;
    nDelta = anim.nDelta;
    nFrames = anim.nFrames;
    nCurFrame = anim.nCurFrame;
    return *this;
}

void hgeAnimation::StartDirection()
{
    if (Mode & HGEANIM_REV) {
        nDelta = -1;
        SetFrame(nFrames - 1);
    } else {
        nDelta = 1;
        SetFrame(0);
    }
}

// Changing the mode also jumps to the starting frame of the new direction, but leaves bPlaying and
// the collected time alone.
void hgeAnimation::SetMode(int mode)
{
    Mode = mode;
    StartDirection();
}

void hgeAnimation::Play()
{
    bPlaying = true;
    // -1 marks a clock that has not started; Update turns it into 0 without counting that call's
    // time.
    fSinceLastFrame = -1.0f;
    StartDirection();
}

// Moves only the frame; direction, playing state and collected time stay as they were.
void hgeAnimation::Rewind(bool toEnd)
{
    SetFrame(toEnd ? nFrames - 1 : 0);
}

void hgeAnimation::Update(float fDeltaTime)
{
    if (!bPlaying || nFrames <= 0)
        return;
    // The first update after Play only starts the clock, so frame 0 is shown a full period.
    if (fSinceLastFrame == -1.0f)
        fSinceLastFrame = 0.0f;
    else
        fSinceLastFrame += fDeltaTime;
    // A speed of 0 never advances (and must not spin in the loop below).
    if (fSpeed <= 0.0f)
        return;
    const bool pingpong = (Mode & HGEANIM_PINGPONG) != 0;
    const bool loop = (Mode & HGEANIM_LOOP) != 0;
    const bool reverse = (Mode & HGEANIM_REV) != 0;
    // fSpeed is seconds per frame. At 10 FPS it is 0.1, so a collected 0.25 advances two frames
    // and leaves about 0.05 for the next call. A long delay thus skips frames instead of slowing
    // the animation.
    while (bPlaying && fSinceLastFrame >= fSpeed) {
        fSinceLastFrame -= fSpeed;
        int next = nCurFrame + nDelta;
        if (next >= nFrames || next < 0) {
            // A forward run starts at frame 0 and so returns to its start below 0; a reverse run
            // starts at the last frame and returns to it past the top.
            const bool atStartEnd = reverse ? next >= nFrames : next < 0;
            if (pingpong) {
                // Turning back at the far end; the end the cycle started from stops it
                // unless the animation loops.
                if (atStartEnd && !loop) {
                    bPlaying = false;
                    break;
                }
                nDelta = -nDelta;
                // The end frame is not repeated: with 4 frames, going up from 3 gives 4, the step
                // becomes -1 and next is 2. A single frame has no neighbour and stays.
                next = nFrames > 1 ? nCurFrame + nDelta : nCurFrame;
            } else if (!loop) {
                bPlaying = false;
                break;
            }
        }
        // When looping without ping-pong, next may be out of range here and SetFrame wraps it:
        // with 4 frames, 4 becomes 0 and -1 becomes 3.
        SetFrame(next);
    }
}

void hgeAnimation::SetTexture(HTEXTURE tex)
{
    hgeSprite::SetTexture(tex);
    // ShowFrame lays out rows by this width, so it has to change together with the texture.
    orig_width = tex ? hge->Texture_GetWidth(tex, true) : 0;
}

void hgeAnimation::SetFrame(int n)
{
    if (nFrames <= 0) {
        nCurFrame = 0;
        return;
    }
    n %= nFrames;
    // The C++ remainder keeps the sign of n, so with 4 frames -1 stays -1 and needs the 4 added to
    // become 3.
    if (n < 0)
        n += nFrames;
    nCurFrame = n;
    ShowFrame(n);
}

// For an image 256 wide, frames 64 wide and tx = 128, frame 3 would start at 320, past the last
// fitting start of 192. Two frames fit in the first row, so rest is 1, which gives x = 64 on the
// second row.
void hgeAnimation::ShowFrame(int n)
{
    const int frameW = int(width);
    // Without a usable frame size or image there is no layout to follow.
    if (frameW <= 0 || height <= 0.0f || orig_width < frameW)
        return;
    // The check above makes this at least 1, so the remainder and division by cols below are
    // defined.
    const int cols = orig_width / frameW;
    float x = tx + float(n) * width;
    float y = ty;
    if (x > float(orig_width) - width) {
        // Frames left in the first row, then full rows starting at x = 0.
        int inFirstRow = int(float(orig_width) - tx) / frameW;
        if (inFirstRow < 0)
            inFirstRow = 0;
        int rest = n - inFirstRow;
        x = width * float(rest % cols);
        y = ty + height * float(1 + rest / cols);
    }
    // Coordinates are fractions of tex_width and tex_height, whereas the row layout above uses the
    // image width in orig_width.
    float u1 = x / tex_width, v1 = y / tex_height;
    float u2 = (x + width) / tex_width, v2 = (y + height) / tex_height;
    if (bXFlip)
        std::swap(u1, u2);
    if (bYFlip)
        std::swap(v1, v2);
    SetQuadTexCoords(u1, v1, u2, v2);
}

void hgeAnimation::ChangeTextureRect(float dx, float dy)
{
    if (!quad.tex)
        return;
    const float w0 = float(hge->Texture_GetWidth(quad.tex, true));
    const float h0 = float(hge->Texture_GetHeight(quad.tex, true));
    if (w0 <= 0.0f || h0 <= 0.0f)
        return;
    // Subtracting whole image widths with floor also wraps negative positions: with w0 = 256, 272
    // becomes 16 and -16 becomes 240.
    float nx = (tx + dx) - w0 * std::floor((tx + dx) / w0);
    float ny = (ty + dy) - h0 * std::floor((ty + dy) / h0);
    hgeSprite::SetTextureRect(nx, ny, width, height);
}
