/*
 * Drives the kit object through its public interface and through HGE_Impl's own hooks, and checks
 * states, the frame loop, events, the log, resources and the window. The kit calls frame and exit
 * functions as plain functions with no context argument, so these talk to the tests through the g_
 * globals, which the fixture resets in SetUp. The fixture swaps in a clock that moves when it is
 * read or slept on, so loop timing is computed rather than waited for. Tests set states, then call
 * System_Initiate, then either run System_Start until a callback ends it or hand SDL events
 * straight to HandleEvent.
 */
#include "Kit/SDL/HgeImpl.h"

#include "KitReference.h"
#include "Platform/TerminationSignal.h"
#include "Support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Advances by a fixed step on every reading, and by the slept time on every sleep.
class SteppingClock : public KitClock
{
public:
    DWORD now = 5000;
    DWORD step = 1;
    int sleeps = 0;
    // Time passes by being read, so a loop that polls the clock still gets ahead. With the
    // defaults the first reading is 5001, the next 5002.
    DWORD Now() override { return now += step; }
    // Returns at once: a sleep of 20 ms moves the reading by 20 and is counted, without costing
    // the test real time.
    void Sleep(DWORD ms) override
    {
        sleeps++;
        now += ms;
    }
};

// Borrowed from the fixture's KitReference; set in SetUp and nulled in TearDown, so a callback may
// use it only while a fixture test runs.
HGE* g_kit = nullptr;
int g_frames = 0;
// CountingFrame and RaisingFrame end the loop at this frame count. The 0 from SetUp would end it
// after the first frame, so tests set it before System_Start.
int g_stopAt = 0;
std::vector<float> g_deltas;
// Not one entry per frame: OuterFrame adds a second one in the frame that runs the inner loop.
std::vector<int> g_nesting;
std::vector<bool> g_active;

// Returning true is what ends System_Start, so with g_stopAt at 5 the fifth call is the last.
bool CountingFrame()
{
    g_frames++;
    g_deltas.push_back(g_kit->Timer_GetDelta());
    return g_frames >= g_stopAt;
}

bool InnerFrame();

// Starts a second loop from inside a frame of the first. g_frames is shared with InnerFrame, so
// the inner loop uses up counts 3 and 4, and this function next runs as frame 5.
bool OuterFrame()
{
    g_frames++;
    g_nesting.push_back(static_cast<HGE_Impl*>(g_kit)->GetStartNesting());
    g_active.push_back(g_kit->System_IsActive());
    // The count passes 2 once, so the inner loop is started a single time.
    if (g_frames == 2) {
        g_kit->System_SetState(HGE_FRAMEFUNC, InnerFrame);
        g_kit->System_Start(); // runs until InnerFrame returns true
        // Read again after the inner System_Start has returned, to show that the depth went from 2
        // back to 1.
        g_nesting.push_back(static_cast<HGE_Impl*>(g_kit)->GetStartNesting());
        g_active.push_back(g_kit->System_IsActive());
    }
    return g_frames >= 6;
}

bool InnerFrame()
{
    g_frames++;
    g_nesting.push_back(static_cast<HGE_Impl*>(g_kit)->GetStartNesting());
    if (g_frames == 4) {
        // The frame function is one state shared by both loops, so it has to name OuterFrame again
        // before control goes back to the outer loop.
        g_kit->System_SetState(HGE_FRAMEFUNC, OuterFrame);
        return true;
    }
    return false;
}

int g_exitAsks = 0;
bool g_allowExit = false;
// Counts how often the kit asks to quit. Returning false refuses the quit, and true lets the loop
// end.
bool ExitFunc()
{
    g_exitAsks++;
    return g_allowExit;
}

// Supplies a windowed 1024x768 kit with a log in a temporary folder and a stepping clock. It does
// not call System_Initiate, so a test can still change states before the window exists.
class HgeImplTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_kit = kit.Get();
        // A fatal failure here skips the test body but not TearDown, which is why impl may still
        // be null there.
        ASSERT_NE(g_kit, nullptr);
        impl = static_cast<HGE_Impl*>(g_kit);
        impl->SetClock(&clock);
        g_kit->System_SetState(HGE_WINDOWED, true);
        g_kit->System_SetState(HGE_SCREENWIDTH, 1024);
        g_kit->System_SetState(HGE_SCREENHEIGHT, 768);
        // Keeps frames running when the window has no focus, so the loop tests do not depend on
        // the desktop. Tests about suspending turn it off.
        g_kit->System_SetState(HGE_DONTSUSPEND, true);
        g_kit->System_SetState(HGE_LOGFILE, (dir / "app.log").c_str());
        // The globals outlive a test, so leftovers from the one before would shift the counts.
        g_frames = 0;
        g_stopAt = 0;
        g_deltas.clear();
        g_nesting.clear();
        g_active.clear();
        g_exitAsks = 0;
        g_allowExit = false;
    }

    void TearDown() override
    {
        // The kit holds a plain pointer to the clock, so it is taken back before the fixture's
        // members are destroyed.
        if (impl)
            impl->SetClock(nullptr);
        g_kit = nullptr;
    }

    TempDir dir;
    SteppingClock clock;
    KitReference kit; // released before the clock and the folder go
    HGE_Impl* impl = nullptr;
};

} // namespace

// Uses no fixture: the fixture's own KitReference would keep the instance alive and the last check
// could not see null.
TEST(HgeCreateTest, AcceptsOnlyItsVersionAndCountsReferences)
{
    EXPECT_EQ(hgeCreate(0x170), nullptr);
    {
        KitReference first;
        {
            KitReference second;
            EXPECT_EQ(first.Get(), second.Get());
        }
        // The second reference ended with its block, yet the instance stays. It goes when the
        // first one ends too.
        EXPECT_EQ(HGE_Impl::Instance(), first.Get()); // one reference left
    }
    EXPECT_EQ(HGE_Impl::Instance(), nullptr);
}

// Uses no fixture, because SetUp changes several of the states whose defaults are checked here.
TEST(HgeStateTest, DefaultsAndUnknownNumbers)
{
    KitReference kit;
    ASSERT_NE(kit.Get(), nullptr);
    EXPECT_FALSE(kit->System_GetState(HGE_WINDOWED));
    EXPECT_TRUE(kit->System_GetState(HGE_USESOUND));
    EXPECT_TRUE(kit->System_GetState(HGE_HIDEMOUSE));
    EXPECT_FALSE(kit->System_GetState(HGE_TEXTURECLAMP));
    EXPECT_EQ(kit->System_GetState(HGE_SCREENWIDTH), 800);
    EXPECT_EQ(kit->System_GetState(HGE_SCREENHEIGHT), 600);
    EXPECT_EQ(kit->System_GetState(HGE_FPS), 0);
    EXPECT_STREQ(kit->System_GetState(HGE_TITLE), "HGE");

    // Write-only and unreadable states.
    kit->System_SetState(HGE_SHOWSPLASH, true);
    // Was set to true just above, so false shows that the getter does not hand the value back.
    EXPECT_FALSE(kit->System_GetState(HGE_SHOWSPLASH));
    kit->System_SetState(HGE_FRAMEPACING, true);
    EXPECT_FALSE(kit->System_GetState(HGE_FRAMEPACING));
    kit->System_SetState(HGE_AFTERTOGGLEFUNC, ExitFunc);
    kit->System_SetState(HGE_BEFORETOGGLEFUNC, ExitFunc);
    EXPECT_EQ(kit->System_GetState(HGE_AFTERTOGGLEFUNC), nullptr);
    EXPECT_EQ(kit->System_GetState(HGE_BEFORETOGGLEFUNC), nullptr);
    kit->System_SetState(HGE_EXITFUNC, ExitFunc);
    // The exit function can be read back, unlike the two toggle functions.
    EXPECT_EQ(kit->System_GetState(HGE_EXITFUNC), ExitFunc);

    // A setter ignores a number it does not know.
    kit->System_SetState(static_cast<hgeBoolState>(40), true);
    kit->System_SetState(static_cast<hgeIntState>(99), 5);
    kit->System_SetState(static_cast<hgeStringState>(98), "x");
    EXPECT_EQ(kit->System_GetState(static_cast<hgeIntState>(99)), 0);
}

// The window is checked before the frame function: with both absent the first message is about
// System_Initiate, and only after that call does the second appear.
TEST_F(HgeImplTest, StartFailsWithoutWindowOrFrameFunction)
{
    EXPECT_FALSE(g_kit->System_Start());
    EXPECT_STREQ(g_kit->System_GetErrorMessage(), "System_Start: System_Initiate wasn't called");
    ASSERT_TRUE(g_kit->System_Initiate()) << g_kit->System_GetErrorMessage();
    EXPECT_FALSE(g_kit->System_Start());
    EXPECT_STREQ(g_kit->System_GetErrorMessage(), "System_Start: No frame function defined");
    std::string log = TempDir::Read(dir / "app.log");
    EXPECT_NE(log.find("HGE version: 1.80\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Init done.\n"), std::string::npos);
    // The error text goes to the log as well as to System_GetErrorMessage.
    EXPECT_NE(log.find("System_Start: No frame function defined\n"), std::string::npos);
}

// HGE_FPS stays at its default of 0, which means no frame limit.
TEST_F(HgeImplTest, UnlimitedLoopRunsAFrameForEveryMillisecond)
{
    g_kit->System_SetState(HGE_FRAMEFUNC, CountingFrame);
    ASSERT_TRUE(g_kit->System_Initiate()) << g_kit->System_GetErrorMessage();
    g_stopAt = 5;
    EXPECT_TRUE(g_kit->System_Start());
    EXPECT_EQ(g_frames, 5);
    // The clock moves 1 ms per reading, so two frames are at least 0.001 s apart.
    for (float delta : g_deltas)
        EXPECT_GE(delta, 0.001f);
    // With no limit the loop must not sleep, not even to give up time between frames.
    EXPECT_EQ(clock.sleeps, 0);
    EXPECT_FALSE(g_kit->System_IsActive());
    EXPECT_EQ(impl->GetStartNesting(), 0);
}

// At 50 frames a second a frame lasts 1000 / 50 = 20 ms. The clock moves on by the slept time, so
// the wait finishes without real delay.
TEST_F(HgeImplTest, FixedFrameRateSleepsBetweenFrames)
{
    g_kit->System_SetState(HGE_FRAMEFUNC, CountingFrame);
    g_kit->System_SetState(HGE_FPS, 50);
    ASSERT_TRUE(g_kit->System_Initiate()) << g_kit->System_GetErrorMessage();
    g_stopAt = 3;
    EXPECT_TRUE(g_kit->System_Start());
    EXPECT_EQ(g_frames, 3);
    EXPECT_GT(clock.sleeps, 0);
    for (float delta : g_deltas) {
        EXPECT_GE(delta, 0.020f);
        // The room above 0.020 is for the 1 ms that each clock reading adds on top of the sleeps.
        EXPECT_LT(delta, 0.025f);
    }
}

TEST_F(HgeImplTest, LongStallIsClamped)
{
    g_kit->System_SetState(HGE_FRAMEFUNC, CountingFrame);
    ASSERT_TRUE(g_kit->System_Initiate()) << g_kit->System_GetErrorMessage();
    // Set after System_Initiate, so the large step applies to the loop.
    clock.step = 500; // every reading half a second later
    g_stopAt = 2;
    EXPECT_TRUE(g_kit->System_Start());
    // The frames are at least 500 ms apart on this clock, yet the game is told 0.01 s, so a stall
    // does not make it jump ahead.
    for (float delta : g_deltas)
        EXPECT_FLOAT_EQ(delta, 0.01f);
}

TEST_F(HgeImplTest, NestedLoopHandsBackControl)
{
    g_kit->System_SetState(HGE_FRAMEFUNC, OuterFrame);
    ASSERT_TRUE(g_kit->System_Initiate()) << g_kit->System_GetErrorMessage();
    EXPECT_TRUE(g_kit->System_Start());
    // Both loops together: four outer frames and two inner ones.
    EXPECT_EQ(g_frames, 6);
    // Frames 1-2 outer, 3-4 inner, then back in frame 2's callback, then 5-6 outer.
    EXPECT_EQ(g_nesting, (std::vector<int>{1, 1, 2, 2, 1, 1, 1}));
    for (bool active : g_active)
        EXPECT_TRUE(active); // the inner loop's end leaves the window active
    EXPECT_FALSE(g_kit->System_IsActive());
    // Each System_Start has undone its own level, so a later start would count from 1 again.
    EXPECT_EQ(impl->GetStartNesting(), 0);
}

TEST_F(HgeImplTest, CloseAsksTheExitFunctionWhichMayVeto)
{
    g_kit->System_SetState(HGE_FRAMEFUNC, CountingFrame);
    g_kit->System_SetState(HGE_EXITFUNC, ExitFunc);
    ASSERT_TRUE(g_kit->System_Initiate()) << g_kit->System_GetErrorMessage();
    g_stopAt = 1000000;

    SDL_Event close{};
    close.type = SDL_QUIT;
    // SDL copies the event into its queue, so the same variable can be pushed again further down.
    SDL_PushEvent(&close);
    g_allowExit = false;
    g_stopAt = 3; // the veto keeps the loop running
    EXPECT_TRUE(g_kit->System_Start());
    EXPECT_EQ(g_exitAsks, 1);
    EXPECT_EQ(g_frames, 3);

    g_frames = 0;
    // Too high for CountingFrame to reach soon, so a return from System_Start has to come from the
    // allowed quit.
    g_stopAt = 1000000;
    g_allowExit = true;
    SDL_PushEvent(&close);
    EXPECT_TRUE(g_kit->System_Start()); // ends through the exit path, not the frame function
    // The counter was not reset after the veto: one question from each run.
    EXPECT_EQ(g_exitAsks, 2);
}

TEST_F(HgeImplTest, FocusLossSuspendsUnlessToldNotTo)
{
    g_kit->System_SetState(HGE_FRAMEFUNC, CountingFrame);
    // SetUp switched suspending off, so it has to be allowed again for this test.
    g_kit->System_SetState(HGE_DONTSUSPEND, false);
    ASSERT_TRUE(g_kit->System_Initiate()) << g_kit->System_GetErrorMessage();
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    impl->HandleEvent(lost);
    EXPECT_FALSE(g_kit->System_IsActive());
}

// Gives the focus back after many sleeps, so a loop that waits for it cannot hang the test.
class FocusReturningClock : public SteppingClock
{
public:
    bool returned = false;
    void Sleep(DWORD ms) override
    {
        // The base class counts this sleep first, so the comparison below includes it.
        SteppingClock::Sleep(ms);
        // Equality rather than a lower bound pushes the event once, at the 2000th sleep.
        if (sleeps == 2000) {
            returned = true;
            SDL_Event gained{};
            gained.type = SDL_WINDOWEVENT;
            gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            SDL_PushEvent(&gained);
        }
    }
};

// Ends the game from a frame, and only after ExitFunc has been called. A loop that runs no frames
// while suspended would never get this answer.
bool EndOnceExitWasAsked()
{
    g_frames++;
    return g_exitAsks > 0;
}

TEST_F(HgeImplTest, RefusedQuitWhileSuspendedRunsTheFramesThatEndTheGame)
{
    FocusReturningClock focusClock;
    impl->SetClock(&focusClock);
    // The game refuses the kit's quit and ends from its next frame instead.
    g_kit->System_SetState(HGE_FRAMEFUNC, EndOnceExitWasAsked);
    g_kit->System_SetState(HGE_EXITFUNC, ExitFunc);
    g_kit->System_SetState(HGE_DONTSUSPEND, false);
    ASSERT_TRUE(g_kit->System_Initiate()) << g_kit->System_GetErrorMessage();
    SDL_PumpEvents();
    // Creating the window may leave events of its own in the queue, and a focus event among them
    // would disturb the order set up below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The focus goes, then the quit request comes (SIGTERM, the session ending).
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&lost);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // ExitFunc refuses, since g_allowExit is false from SetUp. The loop must then run a frame
    // although the window is still without focus.
    EXPECT_TRUE(g_kit->System_Start());
    EXPECT_EQ(g_exitAsks, 1);
    // One frame is enough: the question came before it, so it returns true at once. More would
    // mean that frames ran before the quit was handled.
    EXPECT_EQ(g_frames, 1);
    // Had the loop waited for the focus, it would have reached 2000 sleeps and set this flag.
    EXPECT_FALSE(focusClock.returned) << "the game ended only when the focus came back";
    // focusClock is a local and is destroyed before TearDown runs, so the kit must be given the
    // fixture's clock back here.
    impl->SetClock(&clock);
}

TEST_F(HgeImplTest, FramePacingAddsTheExtraDelay)
{
    g_kit->System_SetState(HGE_FRAMEFUNC, CountingFrame);
    g_kit->System_SetState(HGE_FRAMEPACING, true);
    ASSERT_TRUE(g_kit->System_Initiate()) << g_kit->System_GetErrorMessage();
    // Raised after System_Initiate so that the slow readings fall on the frames, of which there
    // are 40 for the pacing to react to.
    clock.step = 30; // every frame's work reads as 30 ms or more
    g_stopAt = 40;
    EXPECT_TRUE(g_kit->System_Start());
    EXPECT_GT(impl->GetPacingExtraDelay(), 0);
    g_kit->System_SetState(HGE_FRAMEPACING, false);
    // Switching the state off clears the delay at once, with no further frame needed.
    EXPECT_EQ(impl->GetPacingExtraDelay(), 0);
}

TEST_F(HgeImplTest, ShutdownLogsItsLines)
{
    ASSERT_TRUE(g_kit->System_Initiate()) << g_kit->System_GetErrorMessage();
    g_kit->System_Shutdown();
    std::string log = TempDir::Read(dir / "app.log");
    EXPECT_NE(log.find("\nFinishing..\n"), std::string::npos);
    // "The End.\n" is 9 characters, so this also shows that nothing is logged after it.
    EXPECT_EQ(log.substr(log.size() - 9), "The End.\n");
}

// Needs no window, so System_Initiate is not called.
TEST_F(HgeImplTest, IniAndResourcesGoThroughTheKit)
{
    g_kit->System_SetState(HGE_INIFILE, (dir / "app.ini").c_str());
    g_kit->Ini_SetInt("SYSTEM", "Windowed", 1);
    // Section and key are found whatever their case, while the file below keeps the case they were
    // written in.
    EXPECT_EQ(g_kit->Ini_GetInt("system", "WINDOWED", 0), 1);
    EXPECT_EQ(TempDir::Read(dir / "app.ini"), "[SYSTEM]\r\nWindowed=1\r\n");

    std::string data = dir.Write("Data/Text.txt", "abc");
    DWORD size = 0;
    // The file was written as Data/Text.txt. The request differs in case and uses backslashes, and
    // must still find it.
    void* bytes = g_kit->Resource_Load((dir.Path() + "\\data\\TEXT.txt").c_str(), &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(bytes), size), "abc");
    g_kit->Resource_Free(bytes);

    EXPECT_EQ(g_kit->Resource_Load((dir / "missing.png").c_str()), nullptr);
    // The / binds tighter than the +, so the full path is built first and then joined to the
    // message.
    EXPECT_EQ(std::string(g_kit->System_GetErrorMessage()), "Can't load resource: " + dir / "missing.png");
    EXPECT_NE(TempDir::Read(dir / "app.log").find("Can't load resource: " + dir / "missing.png"), std::string::npos);
}

namespace {
SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, Uint16 mod)
{
    SDL_Event event{};
    event.type = type;
    // SDL carries the press in the state field as well as in the type, so both are kept in
    // agreement.
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    return event;
}
} // namespace

TEST_F(HgeImplTest, WindowEventsReachTheInput)
{
    ASSERT_TRUE(g_kit->System_Initiate()) << g_kit->System_GetErrorMessage();
    impl->HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_GRAVE, KMOD_NONE));
    // One key press has to show up in the held state, in the pressed check and in the event queue,
    // under the same code.
    EXPECT_TRUE(g_kit->Input_GetKeyState(192));
    EXPECT_TRUE(g_kit->Input_KeyDown(192));
    hgeInputEvent event;
    ASSERT_TRUE(g_kit->Input_GetEvent(&event));
    EXPECT_EQ(event.type, INPUT_KEYDOWN);
    EXPECT_EQ(event.key, 192);
}

TEST_F(HgeImplTest, AltF4AsksTheExitFunctionAndMakesNoKeyEvent)
{
    g_kit->System_SetState(HGE_EXITFUNC, ExitFunc);
    ASSERT_TRUE(g_kit->System_Initiate()) << g_kit->System_GetErrorMessage();
    impl->HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F4, KMOD_LALT));
    // The question is asked inside HandleEvent, with no loop running. g_allowExit is false, so the
    // quit is refused.
    EXPECT_EQ(g_exitAsks, 1);
    // F4 must not look held to the game, which might otherwise act on it after a refused quit.
    EXPECT_FALSE(g_kit->Input_GetKeyState(HGEK_F4));
}

TEST_F(HgeImplTest, WinTabInFullScreenPassesThroughUnchanged)
{
    g_kit->System_SetState(HGE_WINDOWED, false);
    ASSERT_TRUE(g_kit->System_Initiate()) << g_kit->System_GetErrorMessage();
    SDL_Event gained{};
    gained.type = SDL_WINDOWEVENT;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    // Makes the window active first, whatever the desktop did with its focus.
    impl->HandleEvent(gained);
    ASSERT_TRUE(g_kit->System_IsActive());

    for (Uint16 winKey : {KMOD_LGUI, KMOD_RGUI}) {
        impl->HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_TAB, winKey));
        EXPECT_FALSE(g_kit->System_GetState(HGE_WINDOWED)) << winKey;
        EXPECT_TRUE(g_kit->Input_GetKeyState(HGEK_TAB)) << winKey;
        // Releases Tab, so the second round's check cannot pass on the first round's press.
        impl->HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_TAB, winKey));
    }
}

namespace {
SDL_Event WindowEvent(SDL_WindowEventID id)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    return event;
}

SDL_Event QuitEvent()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}
} // namespace

TEST_F(HgeImplTest, OneCloseRequestAsksTheExitFunctionOnce)
{
    // A click on the close box of the last window: SDL queues the close and then a quit.
    g_kit->System_SetState(HGE_FRAMEFUNC, CountingFrame);
    g_kit->System_SetState(HGE_EXITFUNC, ExitFunc);
    ASSERT_TRUE(g_kit->System_Initiate()) << g_kit->System_GetErrorMessage();
    // The veto comes first because it leaves the kit running as before; the same kit then goes
    // through the allowed case.
    for (bool allow : {false, true}) {
        SCOPED_TRACE(allow ? "allowed" : "vetoed");
        g_exitAsks = 0;
        g_frames = 0;
        g_allowExit = allow;
        g_stopAt = allow ? 1000000 : 3; // a veto keeps the loop running
        SDL_Event close = WindowEvent(SDL_WINDOWEVENT_CLOSE), quit = QuitEvent();
        SDL_PushEvent(&close);
        SDL_PushEvent(&quit);
        EXPECT_TRUE(g_kit->System_Start());
        EXPECT_EQ(g_exitAsks, 1);
        // The events are queued before the loop starts, so an allowed quit ends it before the
        // first frame. After a veto CountingFrame ends it at frame 3.
        EXPECT_EQ(g_frames, allow ? 0 : 3);
    }
}

// The pointer from System_GetErrorMessage must keep its text for the calling thread, even when a
// load on another thread fails in the meantime.
TEST_F(HgeImplTest, ErrorTextStaysWhileAnotherThreadPostsAnother)
{
    EXPECT_EQ(g_kit->Resource_Load((dir / "a.png").c_str()), nullptr);
    const char* seen = g_kit->System_GetErrorMessage();
    std::string expected = "Can't load resource: " + dir / "a.png";
    ASSERT_STREQ(seen, expected.c_str());
    // A longer text makes the kit's own string grow into new memory.
    std::string longName = dir / (std::string(300, 'b') + ".png");
    std::thread loader([&] { EXPECT_EQ(g_kit->Resource_Load(longName.c_str()), nullptr); });
    // After the join the second error has surely been posted, so the next check is not a matter of
    // timing.
    loader.join();
    EXPECT_STREQ(seen, expected.c_str());
    // The latest error is shared between threads: a new call here returns the text that the loader
    // posted.
    EXPECT_EQ(std::string(g_kit->System_GetErrorMessage()), "Can't load resource: " + longName);
}

TEST_F(HgeImplTest, NullWindowCursorShowsNoCursor)
{
    // With the mouse hidden by state, the check below would pass without the null cursor having
    // any effect.
    g_kit->System_SetState(HGE_HIDEMOUSE, false);
    ASSERT_TRUE(g_kit->System_Initiate()) << g_kit->System_GetErrorMessage();
    g_kit->System_SetCursor(nullptr);
    // SDL_QUERY reads the current setting without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Headless video drivers make no cursors; with one, it shows again.
    SDL_Cursor* arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (arrow) {
        g_kit->System_SetCursor(arrow);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
        // Takes the cursor away from the kit before it is freed, so the kit is not left with a
        // dead pointer.
        g_kit->System_SetCursor(nullptr);
        SDL_FreeCursor(arrow);
    }
}

// No loop is started: System_Initiate alone has to leave the window visible.
TEST_F(HgeImplTest, WindowIsShownAfterStart)
{
    ASSERT_TRUE(g_kit->System_Initiate()) << g_kit->System_GetErrorMessage();
    SDL_Window* window = g_kit->System_GetState(HGE_HWND);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
}

TEST_F(HgeImplTest, WindowGetsTheIconTheStateNames)
{
    g_kit->System_SetState(HGE_ICON, "#101");
    ASSERT_TRUE(g_kit->System_Initiate()) << g_kit->System_GetErrorMessage();
    EXPECT_EQ(TempDir::Read(dir / "app.log").find("Can't load icon"), std::string::npos);

    // The state may change while the window is up; an unknown id keeps what the window has.
    g_kit->System_SetState(HGE_ICON, "#7");
    // The state keeps the name even though no icon was found for it.
    EXPECT_STREQ(g_kit->System_GetState(HGE_ICON), "#7");
    g_kit->System_SetState(HGE_ICON, "#101");
    g_kit->System_SetState(HGE_ICON, nullptr);
    const std::string log = TempDir::Read(dir / "app.log");
    const size_t line = log.find("Can't load icon: #7\n");
    ASSERT_NE(line, std::string::npos) << log;
    // Searching from one past the first match skips that line, so any hit would be a second
    // failure.
    EXPECT_EQ(log.find("Can't load icon", line + 1), std::string::npos) << "the known id and no id log nothing";
}

// The picture fits the size the window really has, read after each resize and mode change,
// and the mouse maps back through the same fit: where SDL takes the window for the desktop's
// size while it stayed as it was, the whole picture still shows and clicks land on it.
TEST_F(HgeImplTest, PictureAndMouseFitTheWindowsRealSize)
{
    ASSERT_TRUE(g_kit->System_Initiate()) << g_kit->System_GetErrorMessage();
    SDL_Window* window = g_kit->System_GetState(HGE_HWND);
    ASSERT_NE(window, nullptr);
    int realWidth = 0, realHeight = 0; // 0: the server has no other answer than SDL
    // Stands in for the window system's answer. Returning false while realWidth is 0 makes the kit
    // fall back on SDL's size.
    impl->SetDrawableSizeSource([&](SDL_Window*, int* w, int* h) {
        *w = realWidth;
        *h = realHeight;
        return realWidth > 0;
    });
    auto resized = [&] {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        impl->HandleEvent(event);
    };
    // Sends the motion in window pixels through HandleEvent and reads the position back in logical
    // pixels.
    auto mouseAt = [&](int x, int y, float* lx, float* ly) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        impl->HandleEvent(event);
        g_kit->Input_GetMousePos(lx, ly);
    };
    struct SStep
    {
        const char* name;
        std::function<void()> change;
        float scale, offsetY;
        float logicalX, logicalY; // of the mouse at window (640, 32)
    };
    // The steps build on each other, so their order matters. A 1280x1024 window around the
    // 1024x768 picture gives the smaller of 1.25 and 1.33 as scale; the picture is then 960 high,
    // leaving (1024 - 960) / 2 = 32 above it. The mouse at (640, 32) maps to 640 / 1.25 = 512 and
    // (32 - 32) / 1.25 = 0.
    const SStep steps[] = {
        {"window grown, SDL's size is real",
         [&] {
             SDL_SetWindowSize(window, 1280, 1024);
             resized();
         },
         1.25f, 32.0f, 512.0f, 0.0f},
        {"the window's own size differs",
         [&] {
             realWidth = 1024;
             realHeight = 768;
             resized();
         },
         1.0f, 0.0f, 640.0f, 32.0f},
        {"full screen the desktop did not honour", [&] { g_kit->System_SetState(HGE_WINDOWED, false); }, 1.0f, 0.0f,
         640.0f, 32.0f},
        {"honoured at last",
         [&] {
             realWidth = 1280;
             realHeight = 1024;
             resized();
         },
         1.25f, 32.0f, 512.0f, 0.0f},
    };
    for (const SStep& step : steps) {
        step.change();
        Letterbox picture = impl->GetPictureLetterbox();
        EXPECT_FLOAT_EQ(picture.scale, step.scale) << step.name;
        EXPECT_FLOAT_EQ(picture.offsetX, 0.0f) << step.name;
        EXPECT_FLOAT_EQ(picture.offsetY, step.offsetY) << step.name;
        float x = 0, y = 0;
        mouseAt(640, 32, &x, &y);
        EXPECT_FLOAT_EQ(x, step.logicalX) << step.name;
        EXPECT_FLOAT_EQ(y, step.logicalY) << step.name;
    }
    // The source refers to locals of this test, and the kit lives on until the fixture is
    // destroyed.
    impl->SetDrawableSizeSource({});
}

namespace {

int g_raiseAtFrame = 0;
// Raises the signal from within a frame, so it arrives while the loop is running. raise returns
// after the handler has run, and the frame then finishes normally.
bool RaisingFrame()
{
    g_frames++;
    if (g_frames == g_raiseAtFrame)
        raise(SIGTERM);
    return g_frames >= g_stopAt;
}

} // namespace

// SIGTERM and SIGINT end the loop as a closed window does: the exit function is asked once
// for each, and a refusal keeps the frames going.
TEST_F(HgeImplTest, TerminationSignalAsksTheExitFunctionOnce)
{
    Platform::TerminationSignal::Reset();
    // Must come before the signal is raised, since the default action of SIGTERM would end the
    // test process.
    Platform::TerminationSignal::Install();
    g_kit->System_SetState(HGE_EXITFUNC, ExitFunc);
    g_kit->System_SetState(HGE_FRAMEFUNC, RaisingFrame);
    ASSERT_TRUE(g_kit->System_Initiate()) << g_kit->System_GetErrorMessage();
    struct SCase
    {
        const char* name;
        bool allow;
        int framesRun; // frames until the loop ended
    } const cases[] = {
        {"refused: frames go on to the frame function's end", false, 20},
        {"allowed: the loop ends", true, 3},
    };
    for (const SCase& c : cases) {
        g_frames = 0;
        g_exitAsks = 0;
        g_allowExit = c.allow;
        g_raiseAtFrame = 3;
        g_stopAt = 20;
        EXPECT_TRUE(g_kit->System_Start()) << c.name;
        EXPECT_EQ(g_exitAsks, 1) << c.name;
        EXPECT_EQ(g_frames, c.framesRun) << c.name;
    }
    // Signal handling belongs to the whole process, so it is undone for the tests that follow.
    Platform::TerminationSignal::Uninstall();
    Platform::TerminationSignal::Reset();
}
