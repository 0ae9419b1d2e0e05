// Key-frame effectors on their parent entity: the seven tracks, linear and stepped keys,
// the one-key-per-update rule, the ends of a run by mode, the start delay and the life-time
// window of the entity form, the self-registering form and DestroyEffectors.
#include "Quarnel/Scene/AnimationEffector.h"

#include "Quarnel/Scene/AnimationEffectorEx.h"
#include "Quarnel/Scene/AutoRegisterAnimationEffector.h"

#include "SceneFixture.h"

#include <functional>
#include <memory>

namespace {

using PelfroFramework::CAnimationEffector;
using PelfroFramework::CEntity;
using Quarnel::CAnimationEffectorEx;
using Quarnel::CAutoRegisterAnimationEffector;

// Records every x it is moved to, so the values an update applies on its way are seen.
class CRecordingTarget : public CEntity
{
public:
    // The new x is recorded first, then the base class does its usual handling, so the target
    // still behaves like a plain entity.
    void OnPositionChanged() override
    {
        xs.push_back(GetX());
        CEntity::OnPositionChanged();
    }
    std::vector<float> xs;
};

// Tracks are numbered from 1: x, y, angle, opacity, both scales together, scale x, scale y.
struct SKey
{
    int track;
    float time, value;
};

// steps and values belong together by index, so values needs at least as many entries as steps.
struct SRunCase
{
    const char* name;
    std::vector<SKey> keys;
    // A set of bits: 1 runs backwards, 4 loops and 8 goes back and forth, while 2 alone plays
    // forwards once. The row with 12 sets 4 and 8 together.
    int mode;
    std::function<void(CAnimationEffector&)> setup; // after the keys, before Play
    std::vector<float> steps;                       // the update times
    std::function<float(const CEntity&)> read;      // the property under test
    std::vector<float> values;                      // after each update
    // The clock after the last update. It counts the whole step even when a track moved one key
    // only: one update of 2.5 ends at 2.5 with x at 10.
    float endTime;
    // A run pauses on the update that would pass the end, not on the one that lands on it: the
    // stepped row stops at exactly 1.0 and is still running, while the linear row needs a fifth
    // update to pause.
    bool endPaused;
    // A turn rewrites the mode: 12 becomes 9, which is 8 with the backwards bit and without the
    // loop bit. The turn at the start clears the backwards bit again.
    int endMode;
};

float X(const CEntity& e)
{
    return e.GetX();
}

// Values follow the line between neighbouring keys. A key at -1 with 0 and one at 1 with 100 give
// 50 at time 0 and 75 at 0.5. Opacity from -1 to 2 would be -0.25 at 0.25 and 1.25 at 0.75, so 0
// and 1 are applied. In the ping-pong row the third update goes past 1, is held there and turns
// the run, hence 100 twice. The loop row would reach 1.5 but restarts at 0, not at 0.5.
const SRunCase kRunCases[] = {
    {"LinearMovesAlongTheLineAndStopsAtTheLastKey",
     {{1, 0, 0}, {1, 1, 100}},
     2,
     nullptr,
     {0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
     X,
     {25, 50, 75, 100, 100},
     1.0f,
     true,
     2},
    {"SteppedJumpsAtTheKey",
     {{1, 0, 0}, {1, 1, 100}},
     2,
     [](CAnimationEffector& e) { e.SetSmoothMode(1, false); },
     {0.25f, 0.25f, 0.25f, 0.25f},
     X,
     {0, 0, 0, 100},
     1.0f,
     false,
     2},
    {"OneLongUpdateMovesOneKeyOnly",
     {{1, 0, 0}, {1, 1, 10}, {1, 2, 20}, {1, 3, 30}},
     2,
     nullptr,
     {2.5f},
     X,
     {10},
     2.5f,
     false,
     2},
    {"OpacityIsClampedToZeroAndOne",
     {{4, 0, -1}, {4, 1, 2}},
     2,
     nullptr,
     {0.25f, 0.25f, 0.25f},
     [](const CEntity& e) { return e.GetOpacity(); },
     {0, 0.5f, 1},
     0.75f,
     false,
     2},
    {"PingPongTurnsAtBothEndsAndSwitchesTheMode",
     {{1, 0, 0}, {1, 1, 100}},
     8,
     nullptr,
     {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
     X,
     {50, 100, 100, 50, 0, 0},
     0.0f,
     false,
     8},
    {"LoopRestartsAtZeroDroppingTheTimeBeyondTheEnd",
     {{1, 0, 0}, {1, 1, 100}},
     4,
     nullptr,
     {0.75f, 0.75f, 0.75f},
     X,
     {75, 0, 75},
     0.75f,
     false,
     4},
    {"PingPongWinsOverLoop", {{1, 0, 0}, {1, 1, 100}}, 12, nullptr, {0.75f, 0.75f}, X, {75, 100}, 1.0f, false, 9},
    {"BackwardsRunsFromTheEndToTheStart",
     {{1, 0, 0}, {1, 1, 100}},
     1,
     nullptr,
     {0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
     X,
     {75, 50, 25, 0, 0},
     0.0f,
     true,
     1},
    {"KeysEndingBeforeTheLengthHoldTheirLastValue",
     {{1, 0, 0}, {1, 0.5f, 100}},
     2,
     [](CAnimationEffector& e) { e.SetAnimationTime(1.0f); },
     {0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
     X,
     {50, 100, 100, 100, 100},
     1.0f,
     true,
     2},
    {"AKeyBeforeTimeZeroIsCutAtZero", {{1, -1, 0}, {1, 1, 100}}, 2, nullptr, {0.5f}, X, {75}, 0.5f, false, 2},
    {"ATrackBeforeItsFirstKeyWaits",
     {{1, 0.5f, 10}, {1, 1, 20}},
     2,
     nullptr,
     {0.25f, 0.5f},
     X,
     {10, 15},
     0.75f,
     false,
     2},
};

// GoogleTest finds this by argument lookup and prints the row's name in messages; without it the
// struct would be shown as raw bytes.
void PrintTo(const SRunCase& c, std::ostream* os)
{
    *os << c.name;
}

class AnimationEffectorRunTest : public SceneTest, public ::testing::WithParamInterface<SRunCase>
{
};

TEST_P(AnimationEffectorRunTest, ValuesAfterEachUpdate)
{
    const SRunCase& c = GetParam();
    CEntity target;
    // Declared after the target, so it is destroyed first, while its parent still exists.
    CAnimationEffector effector;
    effector.AttachTo(&target);
    for (const SKey& key : c.keys)
        effector.SetKey(key.track, key.time, key.value);
    effector.SetMode(c.mode);
    if (c.setup)
        c.setup(effector);
    // Play comes last: without a parent it leaves the effector paused, and setup may still change
    // the length or the smoothing.
    effector.Play();
    ASSERT_FALSE(effector.IsPaused());
    for (size_t i = 0; i < c.steps.size(); ++i) {
        effector.Update(c.steps[i]);
        EXPECT_FLOAT_EQ(c.read(target), c.values[i]) << "after update " << i + 1;
    }
    EXPECT_FLOAT_EQ(effector.GetCurrentTime(), c.endTime);
    EXPECT_EQ(effector.IsPaused(), c.endPaused);
    EXPECT_EQ(effector.GetMode(), c.endMode);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimationEffectorRunTest, ::testing::ValuesIn(kRunCases),
                         [](const ::testing::TestParamInfo<SRunCase>& info) { return info.param.name; });

class AnimationEffectorTest : public SceneTest
{
};

TEST_F(AnimationEffectorTest, EveryTrackAppliesToItsOwnProperty)
{
    struct STrackCase
    {
        int track;
        std::function<float(const CEntity&)> read;
    };
    const STrackCase cases[] = {
        {1, [](const CEntity& e) { return e.GetX(); }},
        {2, [](const CEntity& e) { return e.GetY(); }},
        {3, [](const CEntity& e) { return e.GetAngle(); }},
        {4, [](const CEntity& e) { return e.GetOpacity() * 4; }}, // keys 0.25 .. 0.75 below
        {5, [](const CEntity& e) { return e.GetScaleX() + e.GetScaleY() - 2; }},
        {6, [](const CEntity& e) { return e.GetScaleX(); }},
        {7, [](const CEntity& e) { return e.GetScaleY(); }},
    };
    for (const STrackCase& c : cases) {
        SCOPED_TRACE(c.track);
        CEntity target;
        CAnimationEffector effector;
        effector.AttachTo(&target);
        const float scale = c.track == 4 ? 0.25f : 1.0f;
        effector.SetKey(c.track, 0, 1 * scale);
        effector.SetKey(c.track, 1, 3 * scale);
        effector.Play();
        effector.Update(0.5f);
        EXPECT_FLOAT_EQ(c.read(target), 2);
        // The other tracks leave their properties alone.
        std::vector<float> rest = {target.GetX(), target.GetY(), target.GetAngle()};
        for (int other = 1; other <= 3; ++other)
            if (other != c.track)
                EXPECT_EQ(rest[other - 1], 0.0f) << "track " << other;
    }
}

TEST_F(AnimationEffectorTest, ALongUpdateAppliesTheValueOnTheCurrentSegmentThenTheKey)
{
    CRecordingTarget target;
    CAnimationEffector effector;
    effector.AttachTo(&target);
    for (float t : {0.0f, 1.0f, 2.0f, 3.0f})
        effector.SetKey(1, t, t * 10);
    effector.Play();
    // Drops anything recorded before the update, so that the list holds the values of one update
    // only.
    target.xs.clear();
    effector.Update(2.5f);
    // The first segment's line taken to 2.5, then key 1 reached; key 2 waits for the next update.
    EXPECT_EQ(target.xs, (std::vector<float>{25, 10}));
    EXPECT_EQ(effector.GetKeyIndex(1), 1);
    target.xs.clear();
    effector.Update(0.25f);
    // The clock is at 2.75: the line from key 1 to key 2, taken that far, gives 27.5, and then key
    // 2 sets 20.
    EXPECT_EQ(target.xs, (std::vector<float>{27.5f, 20}));
    EXPECT_EQ(effector.GetKeyIndex(1), 2);
}

// The keys of track 1 are entered out of order. Once sorted, the line from -1 to 1 crosses time 0
// at 50, so a key with 50 is put there and both earlier ones go.
TEST_F(AnimationEffectorTest, KeysArePreparedSortedAndCutAtZero)
{
    CAnimationEffector effector;
    effector.SetKey(1, 1, 100);
    effector.SetKey(1, -1, 0);
    effector.SetKey(1, -3, 7);
    effector.SetKey(2, -2, 1); // every key negative: kept as it is
    effector.SetKey(3, 0.5f, 1);
    effector.SetKey(3, 0.5f, 2); // the same time replaces
    effector.SetKey(8, 5, 5);    // no such track
    // The latest valid key sets the length. The key at 5 does not count because its track does not
    // exist.
    EXPECT_EQ(effector.GetAnimationTime(), 1.0f);
    effector.PrepareKeys();
    EXPECT_EQ(effector.GetKeys(1), (std::vector<std::pair<float, float>>{{0, 50}, {1, 100}}));
    EXPECT_EQ(effector.GetKeys(2), (std::vector<std::pair<float, float>>{{-2, 1}}));
    EXPECT_EQ(effector.GetKeys(3), (std::vector<std::pair<float, float>>{{0.5f, 2}}));

    // A key exactly at 0 is kept and the ones before it go.
    CAnimationEffector atZero;
    atZero.SetKey(1, 0, 5);
    atZero.SetKey(1, -1, 9);
    atZero.SetKey(1, 2, 1);
    atZero.PrepareKeys();
    EXPECT_EQ(atZero.GetKeys(1), (std::vector<std::pair<float, float>>{{0, 5}, {2, 1}}));
}

TEST_F(AnimationEffectorTest, WithoutAParentNothingMoves)
{
    CAnimationEffectorEx effector;
    effector.SetKey(1, 0, 0);
    effector.SetKey(1, 1, 100);
    effector.Play();
    EXPECT_TRUE(effector.IsPaused());
    effector.PlayAt(0.5f);
    EXPECT_TRUE(effector.IsDelayActive()); // the delay is still set
    // The step is longer than the delay, yet without a parent neither the delay nor the clock
    // moves.
    effector.Update(1.0f);
    EXPECT_EQ(effector.GetCurrentTime(), 0.0f);
    EXPECT_FLOAT_EQ(effector.GetDelay(), 0.5f);
}

TEST_F(AnimationEffectorTest, DestroyOnEndDestroysTheEffectorNotItsTarget)
{
    auto* target = new CEntity();
    Manager()->AddEntity(target);
    auto* effector = new CAnimationEffector();
    Manager()->AddEntity(effector);
    effector->AttachTo(target);
    effector->SetKey(4, 0, 1);
    effector->SetKey(4, 0.25f, 0);
    effector->SetDestroysOnEnd(true);
    effector->Play();
    // Two steps of 0.125 land exactly on the last key at 0.25, and only the third goes past it and
    // ends the run.
    m_kit.delta = 0.125f;
    // Adopted in the first frame, past the end in the fourth, swept in the fifth.
    for (int i = 0; i < 4; ++i)
        Frame();
    // A destroyed entity stays in memory until the sweep, so it can still be asked here.
    EXPECT_TRUE(effector->IsDestroyed());
    Frame();
    EXPECT_TRUE(CEntity::IsLiveAddress(target));
    EXPECT_EQ(target->GetOpacity(), 0.0f);
    // The sweep has freed the effector, so only its address is looked up and the object is not
    // touched.
    EXPECT_FALSE(CEntity::IsLiveAddress(effector));
    EXPECT_FALSE(target->HasChilds());
}

// The delay of 0.5 is still running after 0.2 and 0.4 and ends in the third update. The clock then
// moves by the full 0.2, not by the 0.1 left over, so x is 20 and then 40.
TEST_F(AnimationEffectorTest, PlayAtWaitsForTheDelayThenAdvancesByTheWholeFrame)
{
    CEntity target;
    CAnimationEffectorEx effector;
    effector.AttachTo(&target);
    effector.SetKey(1, 0, 0);
    effector.SetKey(1, 1, 100);
    effector.PlayAt(0.5f);
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        effector.Update(0.2f);
        xs.push_back(target.GetX());
    }
    EXPECT_EQ(xs[0], 0.0f);
    EXPECT_EQ(xs[1], 0.0f);
    EXPECT_FLOAT_EQ(xs[2], 20.0f);
    EXPECT_FLOAT_EQ(xs[3], 40.0f);
    EXPECT_FALSE(effector.IsDelayActive());
}

TEST_F(AnimationEffectorTest, LifeWindowOutsideACompositionShowsAndHidesTheEntity)
{
    auto* target = new CEntity();
    Manager()->AddEntity(target);
    Frame(); // adopted and in the render list
    ASSERT_TRUE(target->IsInRenderList());
    CAnimationEffectorEx effector;
    effector.AttachTo(target);
    effector.SetKey(1, 0, 0);
    effector.SetKey(1, 1, 10);
    effector.SetLifeTime(0.25f, 0.5f);
    effector.PlayAt(0); // time 0: outside, but the window waits for the delay's end
    EXPECT_TRUE(target->GetOwnVisible());
    effector.Update(0); // the delay of 0 ends
    EXPECT_FALSE(target->GetOwnVisible());
    EXPECT_FALSE(target->IsInRenderList());
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) {
        effector.Update(0.25f);
        shown.push_back(target->IsInRenderList());
        EXPECT_EQ(target->GetOwnVisible(), shown.back());
    }
    // The clock reads 0.25, 0.5, 0.75 and 1.0: both borders of the window belong to it.
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false}));

    // The window raises the length.
    CAnimationEffectorEx longer;
    // There are no keys here, so the length of 3 can come only from the end of the window.
    longer.SetLifeTime(0, 3);
    EXPECT_EQ(longer.GetAnimationTime(), 3.0f);
}

// During PlayAt's delay the target keeps the visibility it had; the window decides from the
// update that ends the delay on, forwards and backwards.
TEST_F(AnimationEffectorTest, LifeWindowTakesEffectWhenTheDelayEnds)
{
    struct SCase
    {
        const char* name;
        bool visibleBefore;
        float from, to;
        int mode;
        bool visibleAfter; // from the update that ends the delay
    };
    // When the delay ends the clock has moved by 0.25, to 0.25 forwards or to 0.75 backwards from
    // the end at 1. The windows 0 to 1 hold both times, 0.5 to 1 misses 0.25, and 0 to 0.5 misses
    // 0.75.
    const SCase cases[] = {
        {"hidden, starting inside", false, 0, 1, 2, true},
        {"shown, starting outside", true, 0.5f, 1, 2, false},
        {"hidden, ending inside", false, 0, 1, 1, true},
        {"shown, ending outside", true, 0, 0.5f, 1, false},
    };
    for (const SCase& c : cases) {
        CEntity target;
        target.SetVisible(c.visibleBefore);
        CAnimationEffectorEx effector;
        effector.AttachTo(&target);
        effector.SetKey(1, 0, 0);
        effector.SetKey(1, 1, 100);
        effector.SetLifeTime(c.from, c.to);
        effector.SetMode(c.mode);
        effector.PlayAt(0.5f);
        EXPECT_EQ(target.GetOwnVisible(), c.visibleBefore) << c.name;
        effector.Update(0.25f);
        EXPECT_EQ(target.GetOwnVisible(), c.visibleBefore) << c.name;
        effector.Update(0.25f); // the delay ends; the clock moves by the whole frame
        EXPECT_EQ(target.GetOwnVisible(), c.visibleAfter) << c.name;
        effector.Detach();
    }
}

TEST_F(AnimationEffectorTest, AutoRegisteringEffectorIsPendingAndAttachesByFullName)
{
    auto* root = new CEntity();
    root->SetName("screen");
    Manager()->AddEntity(root);
    auto* child = new CEntity();
    child->SetName("orb");
    Manager()->AddEntity(child);
    child->AttachTo(root);
    Frame();

    // No AddEntity call follows: the constructor hands the effector to the manager, which owns it
    // before the next frame.
    auto* effector = new CAutoRegisterAnimationEffector();
    EXPECT_TRUE(Manager()->Owns(effector));
    EXPECT_TRUE(effector->IsPaused());
    // The name is looked up as a path of parent and child names joined by a dot.
    effector->AttachTo("screen.orb");
    EXPECT_EQ(effector->GetParent(), child);
    effector->AttachTo("orb"); // a bare child name finds nothing
    // The failed lookup is logged and leaves the earlier parent in place.
    EXPECT_EQ(effector->GetParent(), child);
    std::string log = TempDir::Read(m_save.Path() + "/Log.html");
    EXPECT_NE(log.find("Attaching to a NULL object"), std::string::npos);
}

TEST_F(AnimationEffectorTest, DestroyEffectorsTakesOnlyTheEffectorChildren)
{
    auto* target = new CEntity();
    Manager()->AddEntity(target);
    auto* first = new CAutoRegisterAnimationEffector();
    // A plain entity is attached between the two effectors, so the removal has to pass over a
    // child it must keep and still reach the one behind it.
    auto* other = new CEntity();
    Manager()->AddEntity(other);
    auto* second = new CAutoRegisterAnimationEffector();
    first->AttachTo(target);
    other->AttachTo(target);
    second->AttachTo(target);
    EXPECT_FALSE(first->IsVisible()); // never drawn
    target->DestroyEffectors();
    // The child list changes at once, while the effectors themselves are only marked and freed by
    // a later frame.
    EXPECT_EQ(target->GetChildren(), (std::vector<CEntity*>{other}));
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_FALSE(other->IsDestroyed());
    Frame(); // adopted
    Frame(); // swept
    EXPECT_FALSE(CEntity::IsLiveAddress(first));
    EXPECT_TRUE(CEntity::IsLiveAddress(other));
}

} // namespace
