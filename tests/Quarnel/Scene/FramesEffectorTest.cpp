// The frames effector on an object that holds an animation: frame steps between keys, the
// ends by mode, keys at time 0, a stop that ends stepping, and an animation replaced while
// the effector runs.
#include "Quarnel/Scene/FramesEffector.h"

#include "Kit/HelperKit.h"
#include "Kit/hgeAnimation.h"
#include "Quarnel/Scene/AnimationHolder.h"

#include "SceneFixture.h"
#include "SceneKit.h"

#include <memory>

namespace {

using PelfroFramework::CEntity;
using Quarnel::CFramesEffector;

// A game object's part the effector needs: an animation it may replace.
class CHolder : public CEntity, public Quarnel::IAnimationHolder
{
public:
    explicit CHolder(int frames) { Replace(frames); }
    hgeAnimation* GetAnimation() const override { return m_animation.get(); }
    void Replace(int frames)
    {
        m_animation = std::make_unique<hgeAnimation>(0, frames, 10.0f, 0.0f, 0.0f, 16.0f, 16.0f);
        m_animation->Play();
    }

private:
    std::unique_ptr<hgeAnimation> m_animation;
};

class FramesEffectorTest : public SceneTest
{
protected:
    FakeKit* Kit() override
    {
        HelperKit::Substitute(&m_sceneKit);
        return &m_sceneKit;
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        HelperKit::Substitute(nullptr);
    }
    SceneKit m_sceneKit;
};

struct SFramesCase
{
    const char* name;
    int frames;
    std::vector<std::pair<float, int>> keys;
    int mode;
    float step;
    std::vector<int> shown; // the frame after each update
    bool playingAtEnd;
};

const SFramesCase kFramesCases[] = {
    // Mode 8: up to the last key, back to the first, then a stop; the first key at time 0
    // is shown at once.
    {"PingPongOnceGoesThereAndBack", 5, {{0, 0}, {1, 4}}, 8, 0.25f, {0, 1, 2, 3, 4, 3, 2, 1, 0, 0, 0}, false},
    {"OnceStopsAtTheLastKeyAndLeavesPlaying", 5, {{0, 0}, {1, 4}}, 0, 0.25f, {0, 1, 2, 3, 4, 4, 4}, false},
    // The first update after Play starts the clock; the second covers every key and more.
    {"OneLongUpdateStopsAtTheLastKey", 5, {{0, 0}, {1, 4}}, 0, 5.0f, {0, 4, 4}, false},
    {"LoopRestartsFromTheFirstKey", 3, {{0, 0}, {0.5f, 2}}, 4, 0.25f, {0, 1, 2, 0, 1, 2, 0}, true},
    // Backwards, the last frame is held for the last interval before the steps begin.
    {"BackwardsPingPongStartsAtTheEnd", 3, {{0, 0}, {0.5f, 2}}, 9, 0.25f, {2, 2, 2, 1, 0, 1, 2, 2}, false},
    {"BothEndsTurnForever", 3, {{0, 0}, {0.5f, 2}}, 12, 0.25f, {0, 1, 2, 1, 0, 1, 2}, true},
    {"AKeyAfterTimeZeroStepsTowardsItFromFrameZero", 5, {{1, 4}}, 0, 0.25f, {0, 1, 2, 3, 4, 4}, false},
    {"EqualFramesWaitForTheKeysInterval", 3, {{0, 0}, {0.5f, 0}, {1, 2}}, 0, 0.25f, {0, 0, 0, 1, 2, 2}, false},
    {"ManySegmentsInOneUpdate", 6, {{0, 0}, {0.5f, 5}, {1, 0}}, 0, 10.0f, {0, 0}, false},
};

void PrintTo(const SFramesCase& c, std::ostream* os)
{
    *os << c.name;
}

class FramesEffectorRunTest : public FramesEffectorTest, public ::testing::WithParamInterface<SFramesCase>
{
};

TEST_P(FramesEffectorRunTest, FrameAfterEachUpdate)
{
    const SFramesCase& c = GetParam();
    CHolder object(c.frames);
    CFramesEffector effector;
    effector.AttachToGameObject(&object);
    for (const auto& key : c.keys)
        effector.SetKey(key.first, key.second);
    effector.SetMode(c.mode);
    ASSERT_TRUE(effector.Play());
    ASSERT_FALSE(effector.IsPaused());
    std::vector<int> shown;
    for (size_t i = 0; i < c.shown.size(); ++i) {
        effector.Update(c.step);
        shown.push_back(object.GetAnimation()->GetFrame());
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(effector.IsPlaying(), c.playingAtEnd);
    EXPECT_EQ(effector.IsPaused(), !c.playingAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Cases, FramesEffectorRunTest, ::testing::ValuesIn(kFramesCases),
                         [](const ::testing::TestParamInfo<SFramesCase>& info) { return info.param.name; });

TEST_F(FramesEffectorTest, AttachingStopsTheObjectsAnimationAtTheFrameTheModeStartsFrom)
{
    CHolder object(4);
    object.GetAnimation()->SetFrame(2);
    CFramesEffector effector;
    effector.SetMode(1);
    effector.AttachToGameObject(&object);
    EXPECT_FALSE(object.GetAnimation()->IsPlaying());
    EXPECT_EQ(object.GetAnimation()->GetFrame(), 3);
    effector.SetMode(0);
    EXPECT_EQ(object.GetAnimation()->GetFrame(), 0);
}

TEST_F(FramesEffectorTest, PlayNeedsKeysAParentAndAnAnimation)
{
    CFramesEffector noParent;
    noParent.SetKey(1, 1);
    EXPECT_FALSE(noParent.Play());

    CHolder object(4);
    CFramesEffector noKeys;
    noKeys.AttachToGameObject(&object);
    EXPECT_FALSE(noKeys.Play());

    CEntity plain; // holds no animation
    CFramesEffector noAnimation;
    noAnimation.AttachToGameObject(&plain);
    noAnimation.SetKey(1, 1);
    EXPECT_FALSE(noAnimation.Play());
    noAnimation.Update(1.0f);

    CFramesEffector playing;
    playing.AttachToGameObject(&object);
    playing.SetKey(1, 3);
    EXPECT_TRUE(playing.Play());
    EXPECT_TRUE(playing.Play()); // already playing
}

TEST_F(FramesEffectorTest, AReplacedAnimationIsTheOneStepped)
{
    CHolder object(5);
    CFramesEffector effector;
    effector.AttachToGameObject(&object);
    effector.SetKey(0, 0);
    effector.SetKey(1, 4);
    ASSERT_TRUE(effector.Play());
    effector.Update(0.25f);
    effector.Update(0.25f);
    ASSERT_EQ(object.GetAnimation()->GetFrame(), 1);
    object.Replace(5); // the old animation is deleted; the new one shows frame 0
    effector.Update(0.25f);
    EXPECT_EQ(object.GetAnimation()->GetFrame(), 1);
    EXPECT_EQ(effector.GetTarget(), object.GetAnimation());
}

TEST_F(FramesEffectorTest, PlayAfterAStopStartsAgain)
{
    CHolder object(3);
    auto* effector = new CFramesEffector();
    Manager()->AddEntity(effector);
    effector->AttachToGameObject(&object);
    effector->SetKey(0, 0);
    effector->SetKey(0.5f, 2);
    ASSERT_TRUE(effector->Play());
    m_sceneKit.delta = 0.25f;
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_FALSE(effector->IsPlaying());
    EXPECT_EQ(object.GetAnimation()->GetFrame(), 2);
    ASSERT_TRUE(effector->Play());
    EXPECT_EQ(object.GetAnimation()->GetFrame(), 0);
    Frame();
    Frame();
    EXPECT_EQ(object.GetAnimation()->GetFrame(), 1);
    effector->Detach(); // before the object goes
}

} // namespace
