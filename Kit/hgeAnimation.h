#pragma once
// An animated sprite: frames of equal size laid out in the texture left to right from the
// first frame's rectangle, continuing on the next row from x = 0 when a row is full.
// Update advances it by the elapsed time while playing. SetFrame wraps the number into the
// frame count (negative numbers count from the end). A texture or frame of size 0 gives a
// still animation of size 0. Main thread only, like hgeSprite.

#include "Kit/hgeSprite.h"

#define HGEANIM_FWD 0
#define HGEANIM_REV 1
#define HGEANIM_PINGPONG 2
#define HGEANIM_NOPINGPONG 0
#define HGEANIM_LOOP 4
#define HGEANIM_NOLOOP 0

class hgeAnimation : public hgeSprite
{
public:
    hgeAnimation(HTEXTURE tex, int nframes, float FPS, float x, float y, float w, float h);
    hgeAnimation(const hgeAnimation& anim);
    hgeAnimation& operator=(const hgeAnimation& anim);

    // From the first frame (the last one in reverse mode), even when already playing.
    void Play();
    void Stop() { bPlaying = false; }
    void Resume() { bPlaying = true; }
    void Update(float fDeltaTime);
    bool IsPlaying() const { return bPlaying; }

    // Shows the last frame when toEnd, else the first.
    void Rewind(bool toEnd);
    // Scrolls the rectangle by (dx, dy), wrapping it around the texture's image size.
    void ChangeTextureRect(float dx, float dy);

    void SetTexture(HTEXTURE tex);
    void SetMode(int mode);
    void SetSpeed(float FPS) { fSpeed = FPS != 0.0f ? 1.0f / FPS : 0.0f; }
    void SetFrame(int n);
    // Stores the count only; the current frame stays until the next SetFrame.
    void SetFrames(int n) { nFrames = n; }

    int GetMode() const { return Mode; }
    float GetSpeed() const { return fSpeed != 0.0f ? 1.0f / fSpeed : 0.0f; }
    int GetFrame() const { return nCurFrame; }
    int GetFrames() const { return nFrames; }

private:
    // Sets the step direction from the mode and puts on the frame that direction starts at.
    void StartDirection();
    // Texture coordinates of frame n, counted from the sprite's rectangle (which stays the
    // first frame's).
    void ShowFrame(int n);

    int orig_width;
    bool bPlaying;
    float fSpeed;
    float fSinceLastFrame;
    int Mode;
    int nDelta;
    int nFrames;
    int nCurFrame;
};
