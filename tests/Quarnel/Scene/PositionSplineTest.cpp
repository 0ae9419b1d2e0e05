// Position keys along a cubic Bezier curve on an effector's X and Y tracks.
#include "Quarnel/Scene/PositionSpline.h"

#include "Kit/hgeVector.h"
#include "Quarnel/Scene/AnimationEffector.h"

#include "SceneFixture.h"

#include <gtest/gtest.h>

namespace {

using PelfroFramework::CAnimationEffector;

class PositionSplineTest : public SceneTest
{
};

TEST_F(PositionSplineTest, TwentyStepsFromOnePointOneSetTwentyOneKeysPerTrack)
{
    CAnimationEffector effector;
    // The call takes each end point followed by its own control point, so the end p3 comes before
    // c2.
    const hgeVector p0(100, 100), c1(-156, -156), p3(900, 700), c2(644, 500);
    Quarnel::MakePositionKeysBySpline(&effector, p0, c1, p3, c2, 20, 0.75f, 1.1f);
    const auto& xs = effector.GetKeys(PelfroFramework::kKeyX);
    const auto& ys = effector.GetKeys(PelfroFramework::kKeyY);
    ASSERT_EQ(xs.size(), 21u);
    ASSERT_EQ(ys.size(), 21u);
    for (size_t i = 0; i < xs.size(); ++i) {
        // 20 steps over 0.75 s are 0.0375 s apart and start at 1.1, so the last of the 21 keys
        // falls at 1.85. Both tracks must share these times.
        EXPECT_NEAR(xs[i].first, 1.1f + 0.0375f * float(i), 1e-4f) << i;
        EXPECT_FLOAT_EQ(ys[i].first, xs[i].first);
    }
    EXPECT_FLOAT_EQ(xs.front().second, 100.0f);
    EXPECT_NEAR(xs.back().second, 900.0f, 0.05f);
    EXPECT_NEAR(ys.back().second, 700.0f, 0.05f);
    // Half way: (p0 + 3 c1 + 3 c2 + p3) / 8.
    EXPECT_NEAR(xs[10].second, (100 - 3 * 156 + 3 * 644 + 900) / 8.0f, 0.01f);
    // At step 10 the curve parameter is 0.5, which gives x = 2464 / 8 = 308 and y = 1832 / 8 =
    // 229.
    EXPECT_NEAR(ys[10].second, (100 - 3 * 156 + 3 * 500 + 700) / 8.0f, 0.01f);
    EXPECT_NEAR(effector.GetAnimationTime(), 1.85f, 1e-4f);
    // The other tracks are untouched.
    EXPECT_TRUE(effector.GetKeys(PelfroFramework::kKeyScale).empty());
}

// With no steps there is no interval to divide the duration by: one key per track remains, at
// start time 2.0 with the start point (5, 6), and the duration of 1.0 adds nothing.
TEST_F(PositionSplineTest, ZeroStepsSetOnePairAtTheStart)
{
    CAnimationEffector effector;
    Quarnel::MakePositionKeysBySpline(&effector, hgeVector(5, 6), hgeVector(), hgeVector(50, 60), hgeVector(), 0, 1.0f,
                                      2.0f);
    ASSERT_EQ(effector.GetKeys(PelfroFramework::kKeyX).size(), 1u);
    EXPECT_FLOAT_EQ(effector.GetKeys(PelfroFramework::kKeyX)[0].first, 2.0f);
    EXPECT_FLOAT_EQ(effector.GetKeys(PelfroFramework::kKeyY)[0].second, 6.0f);
}

} // namespace
