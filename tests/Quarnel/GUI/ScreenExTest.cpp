// Screens: the fades step by step, finishing once, hiding, showing and destroying with
// their children, the timer, the animations a screen makes, the delegate and the script
// class.
#include "Quarnel/GUI/ScreenEx.h"

#include "Quarnel/Audio/MovieEntity.h"
#include "Quarnel/GUI/ScreenController.h"
#include "Quarnel/GUI/ScreenExDelegate.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Scene/AnimExEntity.h"

#include "../Audio/AudioFixture.h"
#include "GUIFixture.h"
#include "tools/MovieFiles.h"

#include <string>
#include <vector>

namespace {

using PelfroFramework::CEntity;
using Quarnel::CScreenEx;

// Turns each callback into a string at the moment it comes, because the screen is being deleted
// when ScreenDidDestroy runs and its name could not be read later. The order of the strings is the
// order of the calls. An instance has to outlive its screen or be taken off it first.
class CRecordingDelegate : public Quarnel::CScreenExDelegate
{
public:
    void ScreenDidFinish(CScreenEx* screen) override { events.push_back("finish:" + screen->GetName()); }
    void ScreenDidDestroy(CScreenEx* screen) override { events.push_back("destroy:" + screen->GetName()); }
    std::vector<std::string> events;
};

// Gives the tests screens, children and frames of a chosen length. Entities made here belong to
// the entity manager and wait as pending until a frame adopts them, so many tests run a frame of 0
// first: it adopts without moving any fade.
class ScreenExTest : public GUITest
{
protected:
    CScreenEx* MakeScreen(const std::string& name)
    {
        return new CScreenEx(name); // registered with the entity manager by its constructor
    }
    CEntity* MakeChild(CEntity* parent)
    {
        // The child is registered before it is attached. The returned pointer holds only until the
        // manager deletes the child, which happens along with its screen if it is still attached.
        auto* child = new CEntity(); // owned by the entity manager
        Manager()->AddEntity(child);
        child->AttachTo(parent);
        return child;
    }
    void FrameOf(float dt)
    {
        m_guiKit.delta = dt;
        Frame();
    }
    // Opacities after each of the frames.
    std::vector<float> Fade(CScreenEx* screen, int frames, float dt)
    {
        std::vector<float> seen;
        for (int i = 0; i < frames; ++i) {
            FrameOf(dt);
            // Read after the frame, so the first value is already one step into the fade.
            seen.push_back(screen->GetOpacity());
        }
        return seen;
    }
};

TEST_F(ScreenExTest, ScreenHideFadesOutInExactStepsThenHidesAndPauses)
{
    CScreenEx* screen = MakeScreen("menu");
    CEntity* child = MakeChild(screen);
    FrameOf(0); // adopted
    screen->ScreenHide();
    EXPECT_TRUE(child->IsPaused()); // children stop at once, the screen itself still fades
    EXPECT_FALSE(screen->IsPaused());
    // Each frame takes off dt times the speed, here 0.25 x 1, starting from 1. Quarters have exact
    // float values, so the vectors can be compared with plain equality.
    EXPECT_EQ(Fade(screen, 3, 0.25f), (std::vector<float>{0.75f, 0.5f, 0.25f}));
    EXPECT_FALSE(screen->IsHidden());
    EXPECT_TRUE(child->IsInRenderList()); // still drawn, dimmed, until the fade ends
    // The fourth step reaches 0, and that same update hides and pauses the screen and takes the
    // child out of the render list. No further frame is needed.
    EXPECT_EQ(Fade(screen, 1, 0.25f), (std::vector<float>{0.0f}));
    EXPECT_TRUE(screen->IsHidden());
    EXPECT_TRUE(child->IsHidden());
    EXPECT_TRUE(screen->IsPaused());
    EXPECT_FALSE(child->IsInRenderList());
    EXPECT_FALSE(screen->IsFadingOut());
    EXPECT_FALSE(screen->IsDestroyed());

    // ScreenShow brings both back, fading from where the screen stands.
    screen->ScreenShow();
    // The screen and its child are back before any frame has run; only the opacity still has to
    // climb from 0.
    EXPECT_FALSE(screen->IsHidden());
    EXPECT_FALSE(screen->IsPaused());
    EXPECT_FALSE(child->IsPaused());
    EXPECT_TRUE(child->IsInRenderList());
    EXPECT_EQ(Fade(screen, 2, 0.25f), (std::vector<float>{0.25f, 0.5f}));
}

TEST_F(ScreenExTest, FadeInEndsInTheUpdateThatReachesOne)
{
    // Frames are 0.25 s, so speed 2 climbs 0.5 a frame and is done after 2. A screen already at 1
    // still needs one update, since the end of the fade is noticed only there.
    struct SCase
    {
        const char* name;
        float start, speed;
        std::vector<float> opacities; // after each frame of 0.25 s
        int endsAfter;                // frames until fading in is over
    } const cases[] = {
        {"speed 1 from 0", 0, 1, {0.25f, 0.5f, 0.75f, 1}, 4},
        {"speed 2 from 0", 0, 2, {0.5f, 1}, 2},
        {"already at 1", 1, 1, {1}, 1},
    };
    for (const SCase& c : cases) {
        CScreenEx* screen = MakeScreen(c.name);
        FrameOf(0);
        screen->SetOpacity(c.start);
        screen->SetFadeSpeedMultiplier(c.speed);
        screen->ScreenShow();
        std::vector<float> seen;
        int frames = 0;
        // The limit of 10 frames keeps a fade that never ends from hanging the test.
        while (screen->IsFadingIn() && frames < 10) {
            FrameOf(0.25f);
            seen.push_back(screen->GetOpacity());
            ++frames;
        }
        EXPECT_EQ(seen, c.opacities) << c.name;
        EXPECT_EQ(frames, c.endsAfter) << c.name;
        screen->Destroy();
    }
}

TEST_F(ScreenExTest, FadeReadsTheScreenOpacityAndWritesItsOwn)
{
    CScreenEx* parent = MakeScreen("parent");
    CScreenEx* screen = MakeScreen("inner");
    screen->AttachTo(parent);
    parent->SetOpacity(0.5f);
    FrameOf(0);
    screen->ScreenHide();
    // Update is called directly, so only this screen moves. The step starts from the opacity
    // combined with the parent's, 0.5, and stores 0.25 as the screen's own; starting from its own
    // 1 would give 0.75.
    screen->Update(0.25f); // 1 x 0.5 - 0.25
    EXPECT_FLOAT_EQ(screen->GetOpacity(), 0.25f);
}

TEST_F(ScreenExTest, ScreenDestroyFinishesOnceAndDestroysAfterTheFade)
{
    CRecordingDelegate delegate;
    CScreenEx* screen = MakeScreen("dialog");
    CEntity* child = MakeChild(screen);
    screen->SetDelegate(&delegate);
    FrameOf(0);
    // The finish is reported at once, before the fade has taken a step. The destroy event has to
    // wait until the screen is really deleted.
    screen->ScreenDestroy();
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"finish:dialog"}));
    EXPECT_TRUE(screen->IsDestroy());
    EXPECT_TRUE(child->IsPaused());
    screen->Finish(); // after ScreenDestroy: nothing
    screen->ScreenDestroy();
    EXPECT_EQ(delegate.events.size(), 1u);
    // The frame that brings the opacity to 0 marks the screen destroyed, yet the object lives on
    // until the next frame, so no destroy event has come yet.
    EXPECT_EQ(Fade(screen, 2, 0.5f), (std::vector<float>{0.5f, 0.0f}));
    EXPECT_TRUE(screen->IsDestroyed());
    EXPECT_EQ(delegate.events.size(), 1u);
    FrameOf(0.5f); // the sweep
    // IsLiveAddress takes just the address, so it can be asked about entities that are already
    // gone. The child was still attached and went with the screen.
    ASSERT_FALSE(CEntity::IsLiveAddress(child));
    EXPECT_FALSE(CEntity::IsLiveAddress(screen));
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"finish:dialog", "destroy:dialog"}));
}

TEST_F(ScreenExTest, ChildrenAttachedByTheFinishCallbackAreStoppedToo)
{
    // Attaches a new child from inside the finish callback. It ends up paused only if
    // ScreenDestroy reports the finish first and stops the children after that; in the other order
    // the late child would keep running through the fade.
    struct CAttachingDelegate : Quarnel::CScreenExDelegate
    {
        CEntity* late = nullptr;
        CEntityManager* manager = nullptr;
        void ScreenDidFinish(CScreenEx* screen) override
        {
            late = new CEntity(); // owned by the entity manager
            manager->AddEntity(late);
            late->AttachTo(screen);
        }
    } delegate;
    delegate.manager = Manager();
    CScreenEx* screen = MakeScreen("s");
    screen->SetDelegate(&delegate);
    screen->ScreenDestroy();
    screen->SetDelegate(nullptr); // the delegate goes before the screen
    ASSERT_NE(delegate.late, nullptr);
    EXPECT_TRUE(delegate.late->IsPaused());
}

TEST_F(ScreenExTest, DeletionFinishesAnUnfinishedScreenThenReportsIt)
{
    // Both cases expect the same events: deletion supplies the finish when nobody has called
    // Finish, and adds no second one when somebody has.
    struct SCase
    {
        const char* name;
        bool finishFirst;
        std::vector<std::string> events;
    } const cases[] = {
        {"unfinished", false, {"finish:s", "destroy:s"}},
        {"finished before", true, {"finish:s", "destroy:s"}},
    };
    for (const SCase& c : cases) {
        // Declared inside the loop, so the two frames below must delete the screen before the
        // delegate goes out of scope at the end of the pass.
        CRecordingDelegate delegate;
        CScreenEx* screen = MakeScreen("s");
        screen->SetDelegate(&delegate);
        if (c.finishFirst) {
            screen->Finish();
            screen->Finish();
        }
        screen->Destroy();
        FrameOf(0); // adopted
        FrameOf(0); // deleted
        EXPECT_EQ(delegate.events, c.events) << c.name;
    }
}

TEST_F(ScreenExTest, TimerRunsOnlyWhileTheScreenIsUpdated)
{
    CScreenEx* screen = MakeScreen("s");
    int runs = 0;
    // Runs in every update of its timer.
    screen->GetTimer()->Add([&runs] { ++runs; }, 0.0f, "", false, 0.0f, Quarnel::kEndlessRunTime);
    FrameOf(0); // adopted, not yet updated
    EXPECT_EQ(runs, 0);
    FrameOf(0.25f);
    EXPECT_EQ(runs, 1);
    // Stopping the screen holds its timer as well, because the timer is advanced from the screen's
    // own update.
    screen->Stop();
    FrameOf(0.5f);
    EXPECT_EQ(runs, 1);
    screen->Go();
    // The timer's pause is separate from the screen's: the screen is running again here, yet the
    // count stays at 1.
    screen->GetTimer()->SetPaused(true);
    FrameOf(0.5f);
    EXPECT_EQ(runs, 1);
    screen->GetTimer()->SetPaused(false);
    FrameOf(0.5f);
    // The held frames are not made up for: one more frame gives one more run.
    EXPECT_EQ(runs, 2);
}

// A paused screen is not updated, nor are its children: a movie among them must hold its
// soundtrack too. Other children keep their own state.
TEST_F(ScreenExTest, StopAndGoHoldAndResumeTheMovieChildren)
{
    CScreenEx* screen = MakeScreen("s");
    MovieFiles::SMovieSpec spec;
    spec.frames = 20;
    m_work.Write("m.ogv", MovieFiles::Encode(spec));
    WriteConstantSound(m_work.Path() + "/m.wav", 2000, 0.5f, kRate);
    auto* movie = new PelfroFramework::CMovieEntity(); // owned by the entity manager
    Manager()->AddEntity(movie);
    movie->AttachTo(screen);
    CEntity* plain = MakeChild(screen);
    ASSERT_EQ(movie->PlayMovie("m.ogv", "m.wav"), 1);
    ASSERT_TRUE(movie->GetSound());
    FrameOf(0.0f); // adopted
    // The audio device and the frame are moved on by matching amounts, 80 with 0.08, then 200 with
    // 0.2 and 40 with 0.04, so that sound and picture stay together.
    m_device->Render(80);
    FrameOf(0.08f);
    ASSERT_TRUE(movie->GetSound()->isPlaying());
    const double clock = movie->GetClock();
    EXPECT_GT(clock, 0.0);

    screen->Stop();
    EXPECT_FALSE(movie->GetSound()->isPlaying());
    m_device->Render(200);
    FrameOf(0.2f);
    // Exact equality is meant: while the screen is stopped the clock must not move at all, even
    // though device and frame go on.
    EXPECT_EQ(movie->GetClock(), clock);

    // Stopped on its own account, after the screen. Go resumes the movie but must leave this child
    // paused.
    plain->Stop();
    screen->Go();
    EXPECT_TRUE(movie->GetSound()->isPlaying());
    EXPECT_FALSE(movie->IsPaused());
    EXPECT_TRUE(plain->IsPaused()); // not touched by the screen's Go
    m_device->Render(40);
    FrameOf(0.04f);
    EXPECT_GT(movie->GetClock(), clock);
}

TEST_F(ScreenExTest, CreateAnimationCentresAWholeTextureFrameOnTheScreen)
{
    AddTexture("screen-anim-64x32.png", 64, 32);
    CScreenEx* screen = MakeScreen("s");
    screen->SetXY(300, 200);
    Quarnel::CAnimExEntity* entity = screen->CreateAnimation("screen-anim-64x32.png");
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->GetParent(), screen);
    EXPECT_TRUE(entity->IsRegistered());
    ASSERT_NE(entity->GetAnimation(), nullptr);
    float hx, hy;
    entity->GetAnimation()->GetHotSpot(&hx, &hy);
    // Half of the 64 x 32 texture, so the entity at the screen's position (300, 200) has the
    // middle of its picture there.
    EXPECT_EQ(hx, 32);
    EXPECT_EQ(hy, 16);
    EXPECT_EQ(entity->GetAnimation()->GetWidth(), 64);
    EXPECT_EQ(entity->GetScrX(), 300);
    EXPECT_EQ(entity->GetScrY(), 200);

    // A second one is kept the other side of the screen's deletion: it lets go of its
    // animation first.
    Quarnel::CAnimExEntity* kept = screen->CreateAnimation("screen-anim-64x32.png");
    // Detached, so it is no longer a child and survives the deletion of the screen. Its animation
    // must then be null, and the frame at the end shows that drawing copes with that.
    kept->Detach();
    screen->Destroy();
    FrameOf(0);
    FrameOf(0);
    ASSERT_TRUE(CEntity::IsLiveAddress(kept));
    EXPECT_EQ(kept->GetAnimation(), nullptr);
    Frame(); // draws without it
}

TEST_F(ScreenExTest, AttachElementRegistersOnlyOnce)
{
    CScreenEx* screen = MakeScreen("s");
    auto* loose = new CEntity(); // owned by the entity manager once attached
    screen->AttachElement(loose);
    // The repeated call must neither register the entity again nor change its parent.
    screen->AttachElement(loose);
    EXPECT_EQ(loose->GetParent(), screen);
    // Looked at before any frame runs, while the new entity is still in the pending list.
    const std::vector<CEntity*>& pending = Manager()->GetPending();
    EXPECT_EQ(std::count(pending.begin(), pending.end(), loose), 1);
}

TEST_F(ScreenExTest, ScreenCoversTheControlsUnderItsRect)
{
    CScreenEx* screen = MakeScreen("s");
    screen->SetLayer(5);
    auto* control = new Quarnel::CGUIControl(); // owned by the entity manager
    Manager()->AddEntity(control);
    control->SetRect(0, 0, 100, 100);
    control->SetXY(100, 100);
    MouseAt(100, 100);
    // Its rect is zero-sized at its position until a script sets one.
    control->Update(0.1f);
    EXPECT_TRUE(control->IsMouseOver());
    // The 50 x 50 rect at (90, 90) takes in the mouse at (100, 100), so the control below loses
    // the mouse although the mouse has not moved.
    screen->SetRect(0, 0, 50, 50);
    screen->SetXY(90, 90);
    control->Update(0.1f);
    EXPECT_FALSE(control->IsMouseOver());
    // The screen's own update is the fade: it takes no mouse itself.
    screen->Update(0.1f);
    EXPECT_FALSE(screen->IsMouseOver());
}

TEST_F(ScreenExTest, ButtonEnterAndLeaveCallTheLuaFunctions)
{
    CScreenEx* screen = MakeScreen("s");
    ASSERT_TRUE(Run("T.seen = {} function ScreenButtonMouseEnter(n) T.seen[#T.seen + 1] = 'enter ' .. n end "
                    "function ScreenButtonMouseLeave(n) T.seen[#T.seen + 1] = 'leave ' .. n end"));
    screen->ButtonMouseEnter("play");
    screen->ButtonMouseLeave("play");
    ASSERT_TRUE(Run("T.text = table.concat(T.seen, ',') ScreenButtonMouseEnter = nil"));
    EXPECT_EQ(Get<std::string>("text"), "enter play,leave play");
    // Unlike ScreenDidFinish, which is skipped when undefined, a missing button function counts as
    // a script error.
    screen->ButtonMouseEnter("play"); // missing: a reported script error
    EXPECT_EQ(LuaErrorCount(), 1u);
}

TEST_F(ScreenExTest, ScriptsBuildScreensAndAreRefusedNils)
{
    AddTexture("screen-script.png", 8, 8);
    // The adjoining literals form one chunk with no separator between them; Lua accepts this
    // because each piece ends in a closing bracket. ScreenDestroy merely starts the fade and no
    // frame runs in this test, so T.s can still be used after it.
    ASSERT_TRUE(Run("T.s = CreateScreen() T.s:SetFadeSpeedMultiplier(2) T.speed = T.s:GetFadeSpeedMultiplier()"
                    "T.a = T.s:CreateAnimation('screen-script.png') T.name = T.s:GetName()"
                    "T.e = CreateAnimationEntity() T.s:AttachElement(T.e) T.s:Finish() T.s:ScreenDestroy()"
                    "T.destroy = T.s:IsDestroy() T.timer = T.s:GetTimer() T.s:ButtonPress('x')"
                    "T.b = T.s:CreateAnimationByRef('none') T.banim = T.b:GetAnimation()"));
    EXPECT_EQ(Get<float>("speed"), 2);
    EXPECT_EQ(Get<std::string>("name"), "");
    EXPECT_TRUE(Get<bool>("destroy"));
    EXPECT_FALSE(IsNil("timer"));
    // A reference that is not found still gives an entity, but one without an animation.
    EXPECT_TRUE(IsNil("banim"));
    auto* screen = Get<CScreenEx*>("s");
    EXPECT_EQ(Get<CEntity*>("e")->GetParent(), screen);
    EXPECT_EQ(Get<CEntity*>("a")->GetParent(), screen);
    // Each chunk passes nil where a value is required, and each must fail as a script error
    // instead of reaching the screen.
    const char* const calls[] = {"T.s:AttachElement(nil)", "T.s:CreateAnimation(nil)",
                                 "T.s:SetFadeSpeedMultiplier(nil)", "T.s:ButtonPress(nil)"};
    for (const char* call : calls)
        EXPECT_FALSE(Run(call)) << call;
}

TEST_F(ScreenExTest, DeletedScreenReachesScriptsOnlyAsAReferenceThatRefusesUse)
{
    // Becomes the screen's delegate through SetCurrentScreen, and so carries the finish made by
    // the destructor on to the Lua function.
    Quarnel::CScreenController controller;
    CScreenEx* screen = MakeScreen("dying");
    controller.SetCurrentScreen(screen);
    // The order inside the function matters: the count and the reference are stored before GetName
    // is tried. That call fails and ends the function, so T.calls is 1 and T.got is set while
    // T.name stays nil.
    ASSERT_TRUE(Run("T.calls = 0 function ScreenDidFinish(s) T.calls = T.calls + 1 T.got = s "
                    "T.name = s:GetName() end"));
    screen->Destroy();
    FrameOf(0);
    FrameOf(0); // deleted: its destructor finishes it
    EXPECT_EQ(Get<int>("calls"), 1);
    EXPECT_TRUE(IsNil("name")); // the use was a script error
    EXPECT_EQ(LuaErrorCount(), 1u);
    // The stored reference goes on refusing use after the deletion, with an error in place of a
    // call on the old object.
    EXPECT_FALSE(Run("T.got:ScreenShow()"));
    EXPECT_EQ(controller.GetCurrentScreen(), nullptr);
    Run("ScreenDidFinish = nil");
}

} // namespace
