/*
 * Runs the run loop on a fake kit and compares the order of events with an expected list. The
 * delegate and the render function write to the same global list, so frames, rendering, start and
 * finish can be checked against each other. Stops are requested from delegate hooks or from the
 * render pass, and nested loops run from inside an outer frame. Further tests cover the render
 * context's frame stamp and state stack, and the mapping of kit input events.
 */
#include "Quarnel/Core/InputEvent.h"
#include "Quarnel/Core/Pointer.h"
#include "Quarnel/Core/RenderContext.h"
#include "Quarnel/Core/RunLoop.h"
#include "Quarnel/Core/RunLoopDelegate.h"

#include "FakeKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Quarnel::CInputEvent;
using Quarnel::CPointer;
using Quarnel::CRenderContext;
using Quarnel::CRunLoop;
using Quarnel::CRunLoopDelegate;

// Global because the kit's render callback is a plain function pointer and cannot carry a test
// object.
std::vector<std::string> g_events;

bool CountRender()
{
    g_events.push_back("render");
    return false;
}

// Records its notifications and runs a hook in every frame.
class RecordingDelegate : public CRunLoopDelegate
{
public:
    explicit RecordingDelegate(std::string name) : m_name(std::move(name)) {}
    // Gets the loop and the number of the current frame, counted from 1.
    std::function<void(CRunLoop*, int)> onFrame;
    int frames = 0;
    std::vector<float> elapsed;

    void RunLoopWillStart(CRunLoop* loop) override
    {
        g_events.push_back(m_name + " start");
        EXPECT_FALSE(loop->IsRunning());
    }
    // By this call the loop has already cleared both its running state and the stop request.
    void RunLoopDidFinish(CRunLoop* loop) override
    {
        g_events.push_back(m_name + " finish");
        EXPECT_FALSE(loop->IsRunning());
        EXPECT_FALSE(loop->IsStopRequested());
    }
    void RunLoopFrame(CRunLoop* loop, float dt) override
    {
        frames++;
        elapsed.push_back(dt);
        g_events.push_back(m_name + " frame " + std::to_string(frames));
        // Checked before the hook, which may run another loop; logging also comes first, so a
        // nested loop's events follow this frame's entry.
        EXPECT_EQ(CRunLoop::Current(), loop);
        if (onFrame)
            onFrame(loop, frames);
    }

private:
    std::string m_name;
};

class RunLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The list outlives each test, so entries from the one before must go.
        g_events.clear();
        m_kit.funcs[HGE_RENDERFUNC] = &CountRender;
        m_kit.delta = 0.02f;
    }
    FakeKit m_kit;
};

// A stop request is only noted: frame 3 still renders, and the next kit frame ends the loop before
// the delegate or the renderer is called. That makes 4 kit frames for 3 delegate frames.
TEST_F(RunLoopTest, StopInFrameNEndsAtTheStartOfFrameNPlusOne)
{
    RecordingDelegate delegate("loop");
    delegate.onFrame = [](CRunLoop* loop, int frame) {
        if (frame == 3)
            loop->RequestStop();
    };
    CPointer<CRunLoop> loop(new CRunLoop(&m_kit));
    loop->SetDelegate(&delegate);
    loop->Run();

    EXPECT_EQ(g_events, (std::vector<std::string>{"loop start", "loop frame 1", "render", "loop frame 2", "render",
                                                  "loop frame 3", "render", "loop finish"}));
    EXPECT_EQ(m_kit.frames, 4);
    // One static function serves all loops and passes the frame to the current one.
    EXPECT_EQ(m_kit.funcs[HGE_FRAMEFUNC], &CRunLoop::StackFrame);
    EXPECT_EQ(delegate.elapsed, (std::vector<float>{0.02f, 0.02f, 0.02f}));
    EXPECT_FALSE(loop->IsRunning());
    EXPECT_EQ(CRunLoop::Current(), nullptr);
    // Any reference taken while running must have been given back.
    EXPECT_EQ(loop->GetRefCount(), 1);

    // A stopped loop can run again.
    g_events.clear();
    // The log text uses this counter, and the expected list starts again at "loop frame 1".
    delegate.frames = 0;
    delegate.onFrame = [](CRunLoop* l, int) { l->RequestStop(); };
    loop->Run();
    EXPECT_EQ(g_events, (std::vector<std::string>{"loop start", "loop frame 1", "render", "loop finish"}));
}

TEST_F(RunLoopTest, NestedLoopTakesOverAndHandsBack)
{
    RecordingDelegate outerDelegate("outer"), innerDelegate("inner");
    CPointer<CRunLoop> outer(new CRunLoop(&m_kit));
    CPointer<CRunLoop> inner(new CRunLoop(&m_kit));
    outer->SetDelegate(&outerDelegate);
    inner->SetDelegate(&innerDelegate);
    innerDelegate.onFrame = [](CRunLoop* loop, int frame) {
        if (frame == 2)
            loop->RequestStop();
    };
    outerDelegate.onFrame = [&](CRunLoop* loop, int frame) {
        if (frame == 1) {
            // Run returns only once the inner loop has ended, so the outer loop stays inside its
            // first frame until then.
            inner->Run();
            g_events.push_back("inner returned");
            EXPECT_EQ(CRunLoop::Current(), loop);
        }
        if (frame == 2)
            loop->RequestStop();
    };
    outer->Run();

    // The render after "inner returned" belongs to outer frame 1, which was held up by the inner
    // loop.
    EXPECT_EQ(g_events, (std::vector<std::string>{"outer start", "outer frame 1", "inner start", "inner frame 1",
                                                  "render", "inner frame 2", "render", "inner finish", "inner returned",
                                                  "render", "outer frame 2", "render", "outer finish"}));
    EXPECT_EQ(m_kit.maxNesting, 2);
    EXPECT_EQ(CRunLoop::Current(), nullptr);
}

TEST_F(RunLoopTest, LoopWithoutDelegateRunsAndStops)
{
    CPointer<CRunLoop> loop(new CRunLoop(&m_kit));
    // Stop from the render pass: the loop has no delegate to do it.
    static CRunLoop* s_loop;
    s_loop = loop.Get();
    m_kit.funcs[HGE_RENDERFUNC] = [] {
        s_loop->RequestStop();
        return false;
    };
    loop->Run();
    // The first frame renders and asks for the stop; the second ends the loop.
    EXPECT_EQ(m_kit.frames, 2);
    EXPECT_FALSE(loop->IsRunning());
    EXPECT_EQ(CRunLoop::Current(), nullptr);
}

// The kit's loop can end without a stop (the window closed): the loop must leave the
// stack, so no later frame reaches it, and the delegate hears of no stop it never asked for.
TEST_F(RunLoopTest, KitLoopEndingByItselfPopsTheLoop)
{
    RecordingDelegate delegate("loop");
    // Makes the fake kit leave its loop after two frames, with no RequestStop from anyone.
    m_kit.frameLimit = 2;
    {
        CPointer<CRunLoop> loop(new CRunLoop(&m_kit));
        loop->SetDelegate(&delegate);
        loop->Run();
        EXPECT_FALSE(loop->IsRunning());
    }
    EXPECT_EQ(CRunLoop::Current(), nullptr);
    // With no loop on the stack, the frame function returns true, which tells the kit to end its
    // loop.
    EXPECT_TRUE(CRunLoop::StackFrame());
    EXPECT_EQ(delegate.frames, 2);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "loop finish"), 0);
}

// The stamp starts at 0 and then runs from 1 to 1000 and back to 1, so 0 is seen only before the
// first advance.
TEST(RenderContextTest, StampCyclesFrom1000To1)
{
    CRenderContext context;
    EXPECT_EQ(context.GetFrame(), 0);
    for (int i = 0; i < 1000; i++)
        context.AdvanceFrame();
    EXPECT_EQ(context.GetFrame(), 1000);
    context.AdvanceFrame();
    EXPECT_EQ(context.GetFrame(), 1);
    context.AdvanceFrame();
    EXPECT_EQ(context.GetFrame(), 2);
}

TEST(RenderContextTest, StateStack)
{
    CRenderContext context;
    EXPECT_EQ(context.TopState(), nullptr);
    // Popping an empty stack must do nothing.
    context.PopState();
    context.PushState();
    context.SetTopStateRect(1, 2, 3, 4);
    context.PushState();
    // A pushed state starts with a zero rectangle instead of copying the one below; popping brings
    // back the 1, 2, 3, 4 set earlier.
    for (float v : context.TopState()->m_rect)
        EXPECT_EQ(v, 0.0f);
    context.PopState();
    EXPECT_EQ(context.TopState()->m_rect[3], 4.0f);
    context.PushState(); // left for the destructor to delete

    EXPECT_EQ(CRenderContext::Current(), nullptr);
    CRenderContext::SetCurrent(&context);
    EXPECT_EQ(CRenderContext::Current(), &context);
    // The context is local to this test, so the global pointer must be cleared before it goes.
    CRenderContext::SetCurrent(nullptr);
}

TEST(InputEventTest, MapsKitEvents)
{
    struct SCase
    {
        int type, key, expected;
    };
    // For mouse buttons the key decides the type: a press gives 1 for key 1 and 3 for key 2. Key 4
    // and unknown kit types give 0.
    const SCase cases[] = {
        {INPUT_KEYDOWN, 65, 7},
        {INPUT_KEYUP, 65, 8},
        {INPUT_MBUTTONDOWN, 1, 1},
        {INPUT_MBUTTONDOWN, 2, 3},
        {INPUT_MBUTTONUP, 1, 2},
        {INPUT_MBUTTONUP, 2, 4},
        {INPUT_MOUSEMOVE, 0, 5},
        {INPUT_MOUSEWHEEL, 0, 6},
        {INPUT_MBUTTONDOWN, 4, 0},
        {INPUT_MBUTTONUP, 4, 0},
        {0, 0, 0},
        {99, 0, 0},
    };
    for (const SCase& c : cases) {
        hgeInputEvent kitEvent{};
        kitEvent.type = c.type;
        kitEvent.key = c.key;
        kitEvent.x = 12.5f;
        kitEvent.y = -3.0f;
        kitEvent.wheel = 2;
        CPointer<CInputEvent> event(new CInputEvent(kitEvent));
        EXPECT_EQ(event->GetType(), c.expected) << c.type << " " << c.key;
        // Position and wheel are carried over for every type, including those that map to 0.
        EXPECT_EQ(event->GetX(), 12.5f);
        EXPECT_EQ(event->GetY(), -3.0f);
        EXPECT_EQ(event->GetWheel(), 2);
    }
}

} // namespace
