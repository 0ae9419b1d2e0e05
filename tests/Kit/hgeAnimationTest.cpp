// Animation playback in every mode, frame layout across texture rows, wrapping frame
// numbers, copies, and textures or frames of size 0.
#include "Kit/hgeAnimation.h"

#include "HelperTestKit.h"

#include <ostream>
#include <string>

namespace {
class AnimationTest : public HelperKitTest
{
protected:
    // 64 x 32 texels: four 16 x 16 frames a row, two rows.
    HTEXTURE Texture() { return m_gfx.Texture_Create(64, 32); }

    // The frame's texel position as "x,y" read back from corner 0.
    static std::string Shown(const hgeAnimation& a)
    {
        const hgeQuad& q = a.GetQuad();
        return std::to_string(int(q.v[0].tx * 64 + 0.5f)) + "," + std::to_string(int(q.v[0].ty * 32 + 0.5f));
    }
};

struct ModeCase
{
    const char* name;
    int mode;
    const char* frames; // the frame after each of ten updates of one frame time
    bool playingAfter;
};

void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.name;
}

class AnimationModes : public AnimationTest, public testing::WithParamInterface<ModeCase>
{
};
} // namespace

TEST_P(AnimationModes, FramesFollowTheMode)
{
    const ModeCase& c = GetParam();
    hgeAnimation anim(Texture(), 4, 4.0f, 0, 0, 16, 16);
    anim.SetMode(c.mode);
    anim.Play();
    std::string seen;
    for (int i = 0; i < 10; ++i) {
        anim.Update(0.25f);
        seen += char('0' + anim.GetFrame());
    }
    EXPECT_EQ(seen, c.frames);
    EXPECT_EQ(anim.IsPlaying(), c.playingAfter);
}

const ModeCase kModes[] = {
    {"ForwardLoop", HGEANIM_FWD | HGEANIM_LOOP, "0123012301", true},
    {"ForwardOnce", HGEANIM_FWD | HGEANIM_NOLOOP, "0123333333", false},
    {"ReverseLoop", HGEANIM_REV | HGEANIM_LOOP, "3210321032", true},
    {"ReverseOnce", HGEANIM_REV, "3210000000", false},
    {"PingPongOnce", HGEANIM_FWD | HGEANIM_PINGPONG, "0123210000", false},
    {"PingPongLoop", HGEANIM_FWD | HGEANIM_PINGPONG | HGEANIM_LOOP, "0123210123", true},
    {"ReversePingPongOnce", HGEANIM_REV | HGEANIM_PINGPONG, "3210123333", false},
    {"ReversePingPongLoop", HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_LOOP, "3210123210", true},
};
INSTANTIATE_TEST_SUITE_P(Modes, AnimationModes, testing::ValuesIn(kModes),
                         [](const testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

TEST_F(AnimationTest, StopResumeAndSpeed)
{
    hgeAnimation anim(Texture(), 4, 4.0f, 0, 0, 16, 16);
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_EQ(anim.GetMode(), HGEANIM_FWD | HGEANIM_LOOP);
    EXPECT_FLOAT_EQ(anim.GetSpeed(), 4.0f);
    anim.Update(1.0f); // not playing: nothing moves
    EXPECT_EQ(anim.GetFrame(), 0);

    anim.Play();
    anim.Update(0.0f);
    anim.Update(0.5f); // two frame times at once
    EXPECT_EQ(anim.GetFrame(), 2);
    anim.Stop();
    anim.Update(0.5f);
    EXPECT_EQ(anim.GetFrame(), 2);
    anim.Resume();
    anim.Update(0.25f);
    EXPECT_EQ(anim.GetFrame(), 3);

    anim.SetSpeed(2.0f);
    EXPECT_FLOAT_EQ(anim.GetSpeed(), 2.0f);
    anim.Update(0.25f);
    EXPECT_EQ(anim.GetFrame(), 3);
    anim.Update(0.25f);
    EXPECT_EQ(anim.GetFrame(), 0);

    // Play restarts from the first frame while playing.
    anim.Update(0.5f);
    anim.Play();
    EXPECT_EQ(anim.GetFrame(), 0);
}

TEST_F(AnimationTest, FramesRunAcrossRowsAndNumbersWrap)
{
    // Starting at x 32 of the first row: two frames there, then rows from x 0.
    hgeAnimation anim(Texture(), 6, 10.0f, 32, 0, 16, 16);
    const char* expected[] = {"32,0", "48,0", "0,16", "16,16", "32,16", "48,16"};
    for (int n = 0; n < 6; ++n) {
        anim.SetFrame(n);
        EXPECT_EQ(Shown(anim), expected[n]) << "frame " << n;
    }
    anim.SetFrame(7);
    EXPECT_EQ(anim.GetFrame(), 1);
    EXPECT_EQ(Shown(anim), "48,0");
    anim.SetFrame(-1);
    EXPECT_EQ(anim.GetFrame(), 5);
    anim.SetFrame(-13);
    EXPECT_EQ(anim.GetFrame(), 5);

    anim.Rewind(true);
    EXPECT_EQ(anim.GetFrame(), 5);
    anim.Rewind(false);
    EXPECT_EQ(anim.GetFrame(), 0);

    // The rectangle keeps the first frame; SetFrames changes the count only.
    float x, y, w, h;
    anim.SetFrame(3);
    anim.GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 32);
    EXPECT_EQ(y, 0);
    anim.SetFrames(2);
    EXPECT_EQ(anim.GetFrame(), 3);
    anim.SetFrame(3);
    EXPECT_EQ(anim.GetFrame(), 1);
}

TEST_F(AnimationTest, CopiesAreIndependent)
{
    hgeAnimation anim(Texture(), 4, 4.0f, 0, 0, 16, 16);
    anim.SetMode(HGEANIM_REV | HGEANIM_LOOP);
    anim.SetColor(0x80FF0000);
    anim.Play();
    anim.Update(0);
    anim.Update(0.25f);

    hgeAnimation copy(anim);
    EXPECT_EQ(copy.GetFrame(), 2);
    EXPECT_EQ(copy.GetMode(), anim.GetMode());
    EXPECT_TRUE(copy.IsPlaying());
    EXPECT_EQ(copy.GetColor(), 0x80FF0000u);
    copy.Update(0.25f);
    EXPECT_EQ(copy.GetFrame(), 1);
    EXPECT_EQ(anim.GetFrame(), 2);

    hgeAnimation other(Texture(), 1, 1.0f, 0, 0, 8, 8);
    other = anim;
    EXPECT_EQ(other.GetFrames(), 4);
    EXPECT_EQ(other.GetWidth(), 16);
    other.Update(0.25f);
    EXPECT_EQ(other.GetFrame(), 1);
    EXPECT_EQ(Shown(other), "16,0");
}

TEST_F(AnimationTest, SizeZeroGivesAStillAnimation)
{
    // No texture and an empty rectangle, as a texture that failed to load gives.
    hgeAnimation none(0, 1, 0.0f, 0, 0, 0, 0);
    EXPECT_EQ(none.GetWidth(), 0);
    EXPECT_EQ(none.GetHeight(), 0);
    none.Play();
    none.Update(0.1f);
    none.Update(0.1f);
    none.SetFrame(5);
    EXPECT_EQ(none.GetFrame(), 0);
    none.ChangeTextureRect(10, 10);
    none.Render(5, 5);

    // A frame wider than its texture, and no frames at all.
    hgeAnimation wide(Texture(), 3, 10.0f, 0, 0, 100, 16);
    wide.SetFrame(2);
    EXPECT_EQ(wide.GetFrame(), 2);
    hgeAnimation empty(Texture(), 0, 10.0f, 0, 0, 16, 16);
    empty.Play();
    empty.Update(1.0f);
    empty.SetFrame(3);
    EXPECT_EQ(empty.GetFrame(), 0);
}

TEST_F(AnimationTest, ChangeTextureRectWrapsAroundTheImage)
{
    HTEXTURE tex = m_gfx.Texture_Create(100, 50);
    hgeAnimation anim(tex, 1, 0.0f, 90, 10, 20, 20);
    anim.ChangeTextureRect(30, 0);
    float x, y, w, h;
    anim.GetTextureRect(&x, &y, &w, &h);
    EXPECT_FLOAT_EQ(x, 20);
    EXPECT_FLOAT_EQ(y, 10);
    EXPECT_FLOAT_EQ(w, 20);
    anim.ChangeTextureRect(-30, -15);
    anim.GetTextureRect(&x, &y, &w, &h);
    EXPECT_FLOAT_EQ(x, 90);
    EXPECT_FLOAT_EQ(y, 45);
}
