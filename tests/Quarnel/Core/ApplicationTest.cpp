/*
 * Runs CApplication against a fake kit, fake managers and a recording message service, from
 * start-up through full screen forcing, cursors, focus changes, the run loop, web addresses and
 * message boxes. The fixture's Start writes app.ini, builds a TestApp, gives it folders, sizes and
 * a desktop source, and only then calls Init. After that a test changes the kit's keys, mouse or
 * the desktop size and drives the application through OnFrame, OnRender or the callbacks it
 * installed in the kit. Results are read from the kit's state, the counters of TestApp, the
 * message lists and the log.
 */
#include "Quarnel/Core/Application.h"

#include "Kit/HelperKit.h"
#include "Kit/hgeAnimation.h"
#include "Platform/MessageService.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/RenderContext.h"

#include "FakeKit.h"
#include "FakeManagers.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <unistd.h>

namespace {

using Quarnel::CApplication;
using Quarnel::CCursor;

// Made-up handles that are only compared, never used as real cursors. Both differ from null, which
// in the recorded lists means that the window cursor was cleared.
HCURSOR const kArrow = reinterpret_cast<HCURSOR>(0x10);
HCURSOR const kHand = reinterpret_cast<HCURSOR>(0x20);

// The fake kit with keys, the window toggle (asking the before-toggle callback, then
// calling the after-toggle one) and a record of the window cursor.
class AppKit : public FakeKit
{
public:
    // The two sets answer different questions: held is for keys that are down, pressed for
    // Input_KeyDown. Alt+Enter needs Alt in the first and Enter in the second.
    std::set<int> held, pressed;
    std::vector<HCURSOR> cursors;
    int seeds = 0;
    bool Input_GetKeyState(int key) override { return held.count(key) != 0; }
    bool Input_KeyDown(int key) override { return pressed.count(key) != 0; }
    void System_SetCursor(HCURSOR cursor) override { cursors.push_back(cursor); }
    void Random_Seed(int) override { seeds++; }
    bool ToggleWindowed() override
    {
        // A refusal by the before-toggle callback leaves HGE_WINDOWED as it was and skips the
        // after-toggle callback. Without a callback the toggle goes ahead.
        if (hgeCallback before = funcs[HGE_BEFORETOGGLEFUNC])
            if (!before())
                return false;
        bools[HGE_WINDOWED] = !bools[HGE_WINDOWED];
        if (hgeCallback after = funcs[HGE_AFTERTOGGLEFUNC])
            after();
        return true;
    }
};

class TestApp : public CApplication
{
public:
    // The managers are installed during construction, so they are there before Init runs. The
    // record must outlive the application.
    explicit TestApp(FakeManagers::SRecord& managers) { InstallManagers(std::make_unique<FakeManagers>(managers)); }
    std::vector<std::string> messages; // "caption|text" of DisplayMessage
    std::vector<std::string> opened;
    int toggles = 0, refreshes = 0, updates = 0;
    // Zero means the application is not told to exit by its updates.
    int exitAfter = 0;
    void DisplayMessage(const std::string& caption, const std::string& text) override
    {
        messages.push_back(caption + "|" + text);
    }
    void FullScreenChanged() override { toggles++; }
    bool Update(float elapsed) override
    {
        updates++;
        // The exit flag is set before the base update, so the update that reaches the limit still
        // runs in full.
        if (exitAfter && updates >= exitAfter)
            SetExit();
        return CApplication::Update(elapsed);
    }

protected:
    HCURSOR ArrowCursor() override { return kArrow; }
    void RefreshCursor() override { refreshes++; }
    bool OpenUrl(const std::string& url) override
    {
        // The address is recorded instead of being opened, so a test can check exactly what would
        // have been passed on.
        opened.push_back(url);
        return true;
    }
};

class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        m_oldCwd = cwd;
        // The application reads app.ini and data/url.txt by relative paths, so the temporary
        // folder has to be the working directory before Start.
        ASSERT_EQ(chdir(m_work.Path().c_str()), 0);
        FakeKit::s_current = &m_kit;
        PelfroFramework::CEngine::SetKitFactory(&FakeKit::Create);
        CGameLog::Instance().SetDescriptionSource([] { return CGameLog::SDescription(); });
        // The texts come through the installed managers; here each is its own key.
        Platform::SetMessageService([this](const Platform::SMessage& m) {
            m_boxes.push_back(m.caption + "|" + m.text);
            m_boxIcons.push_back(m.icon);
        });
    }
    void TearDown() override
    {
        // The application is destroyed while the kit, the factory and the message service are
        // still installed. After that the shared settings are put back, so that nothing carries
        // over to the next test.
        m_app.reset();
        Platform::SetMessageService({});
        PelfroFramework::CEngine::SetKitFactory(nullptr);
        FakeKit::s_current = nullptr;
        CGameLog::Instance().SetDescriptionSource({});
        CGameLog::Instance().SetPath("");
        ASSERT_EQ(chdir(m_oldCwd.c_str()), 0);
    }
    // An application of the given logical size on a desktop of the given size, started
    // windowed or full screen.
    TestApp& Start(int desktopW, int desktopH, bool windowed, float w = 1024, float h = 768)
    {
        // Init takes the starting mode from this file, so it must be written first.
        m_work.Write("app.ini", windowed ? "[SYSTEM]\nWindowed=1\n" : "[SYSTEM]\nWindowed=0\n");
        // The new application is constructed before the previous one is destroyed. A reference
        // returned by an earlier Start is no longer valid after this line.
        m_app.reset(new TestApp(m_managers));
        m_app->SetSaveFolder(m_save.Path() + "/");
        m_app->SetSize(w, h);
        m_desktopW = desktopW;
        m_desktopH = desktopH;
        // The sizes are read from the fixture at each call, so a test can shrink the desktop after
        // Init. Returning false reports the desktop as unreadable, whatever the numbers are.
        m_app->SetDesktopSizeSource([this](int& dw, int& dh) {
            dw = m_desktopW;
            dh = m_desktopH;
            return m_desktopReadable;
        });
        // EXPECT is used because ASSERT macros need a function that returns void.
        EXPECT_TRUE(m_app->Init());
        return *m_app;
    }
    // Runs a single frame with Alt held and Enter pressed. The keys are cleared afterwards, or
    // every later OnFrame would ask for another toggle.
    void AltEnter()
    {
        m_kit.held = {HGEK_ALT};
        m_kit.pressed = {HGEK_ENTER};
        m_app->OnFrame();
        m_kit.held.clear();
        m_kit.pressed.clear();
    }
    std::string Rows() const { return TempDir::Read(m_save.Path() + "/Log.html"); }

    std::string m_oldCwd;
    TempDir m_work, m_save;
    AppKit m_kit;
    FakeManagers::SRecord m_managers;
    // Declared after the kit and the managers' record, so it is destroyed before them even if
    // TearDown did not release it.
    std::unique_ptr<TestApp> m_app;
    int m_desktopW = 0, m_desktopH = 0;
    bool m_desktopReadable = true;
    std::vector<std::string> m_boxes;
    std::vector<Platform::EMessageIcon> m_boxIcons;
};

TEST_F(ApplicationTest, InitStartsTheEngineThenMakesTheRenderContextAndInstallsTheToggles)
{
    TestApp& app = Start(1920, 1080, true);
    EXPECT_NE(Quarnel::CRenderContext::Current(), nullptr);
    EXPECT_NE(app.GetEntityManager(), nullptr);
    EXPECT_EQ(m_kit.ints[HGE_FPS], HGEFPS_UNLIMITED);
    EXPECT_NE(m_kit.funcs[HGE_AFTERTOGGLEFUNC], nullptr);
    EXPECT_NE(m_kit.funcs[HGE_BEFORETOGGLEFUNC], nullptr);
    EXPECT_EQ(app.GetCursorMode(), Quarnel::kCursorArrow);
    EXPECT_EQ(app.GetDesktopWidth(), 1920);
    // The render context lives only as long as its application, so Current must be null again
    // afterwards.
    m_app.reset();
    EXPECT_EQ(Quarnel::CRenderContext::Current(), nullptr);
}

TEST_F(ApplicationTest, InitFailsWhenTheEngineCannotStart)
{
    // Start cannot be used here, because it expects Init to succeed.
    m_kit.initiateResult = false;
    m_app.reset(new TestApp(m_managers));
    m_app->SetSaveFolder(m_save.Path() + "/");
    EXPECT_FALSE(m_app->Init());
    EXPECT_EQ(Quarnel::CRenderContext::Current(), nullptr);
}

// One start-up: the desktop, the mode written to app.ini, and what must follow. The list boxes
// holds the expected message boxes as "caption|text".
struct SForceCase
{
    const char* name;
    int desktopW, desktopH;
    bool windowed;
    bool forced;
    std::vector<std::string> boxes;
    bool windowedAfter;
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const SForceCase& c, std::ostream* os)
{
    *os << c.name;
}

class ApplicationForcing : public ApplicationTest, public ::testing::WithParamInterface<SForceCase>
{
};

TEST_P(ApplicationForcing, FullScreenIsForcedWhenTheDesktopCannotHoldTheWindow)
{
    const SForceCase& c = GetParam();
    TestApp& app = Start(c.desktopW, c.desktopH, c.windowed);
    EXPECT_EQ(app.IsFullScreenForced(), c.forced);
    EXPECT_EQ(m_boxes, c.boxes);
    // Cases without a box leave the icon list empty, so the first icon may be read only behind
    // this check.
    if (!m_boxIcons.empty()) {
        EXPECT_EQ(m_boxIcons[0], Platform::EMessageIcon::Warning);
    }
    EXPECT_EQ(m_kit.bools[HGE_WINDOWED], c.windowedAfter);
    EXPECT_TRUE(app.messages.empty()); // the forcing box never goes through DisplayMessage
}

// The window is 1024 by 768 by default. A desktop of 1024 by 1024 has 256 rows to spare but still
// forces full screen, because an equal width is already too small; 1280 by 1024 is larger both
// ways and leaves the window alone. If the start was full screen anyway, forcing is set but no box
// is shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplicationForcing,
    ::testing::Values(
        SForceCase{"EqualDesktopForcesAWindowedStart", 1024, 768, true, true, {"WARNING|FORCING_FULLSCREEN"}, false},
        SForceCase{"EqualWidthAloneForces", 1024, 1024, true, true, {"WARNING|FORCING_FULLSCREEN"}, false},
        SForceCase{"SmallerDesktopForces", 800, 600, true, true, {"WARNING|FORCING_FULLSCREEN"}, false},
        SForceCase{"ForcedButAlreadyFullScreenShowsNothing", 1024, 768, false, true, {}, false},
        SForceCase{"LargerDesktopLeavesTheWindow", 1280, 1024, true, false, {}, true}),
    [](const ::testing::TestParamInfo<SForceCase>& info) { return std::string(info.param.name); });

TEST_F(ApplicationTest, AltEnterWhileForcedIsRefusedWithAMessage)
{
    // Forcing has already switched this windowed start to full screen, so Alt+Enter is a request
    // to go back to a window.
    TestApp& app = Start(1024, 768, true);
    AltEnter();
    // The forcing box went to the message service and is not in this list. The only entry comes
    // from the refused toggle.
    EXPECT_EQ(app.messages, std::vector<std::string>{"WARNING|CANNOT_SWITCH_WINDOWED"});
    EXPECT_TRUE(app.IsFullScreen());
    EXPECT_EQ(app.toggles, 0);
    // Alt alone or Enter alone does nothing.
    m_kit.pressed = {HGEK_ENTER};
    app.OnFrame();
    m_kit.pressed.clear();
    EXPECT_EQ(app.messages.size(), 1u);
}

TEST_F(ApplicationTest, AltEnterTogglesFreelyOnALargeDesktop)
{
    TestApp& app = Start(1280, 1024, true);
    AltEnter();
    EXPECT_TRUE(app.IsFullScreen());
    AltEnter();
    EXPECT_FALSE(app.IsFullScreen());
    // FullScreenChanged runs once for each completed toggle, in both directions.
    EXPECT_EQ(app.toggles, 2);
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(ApplicationTest, SetFullScreenRefusesWindowedWhileForcedUnlessQuietlyIgnored)
{
    TestApp& app = Start(1024, 768, false);
    app.SetFullScreen(true, false); // already full screen
    // The second argument makes the refusal silent: the request is still turned down, but without
    // a message. The next call, with false, shows it.
    app.SetFullScreen(false, true);
    EXPECT_TRUE(app.messages.empty());
    app.SetFullScreen(false, false);
    EXPECT_EQ(app.messages, std::vector<std::string>{"WARNING|CANNOT_SWITCH_WINDOWED"});
    EXPECT_TRUE(app.IsFullScreen());

    // This destroys the first application, so app must not be used from here on.
    TestApp& free = Start(1920, 1080, false);
    free.SetFullScreen(false, false);
    EXPECT_FALSE(free.IsFullScreen());
    free.SetFullScreen(true, false);
    EXPECT_TRUE(free.IsFullScreen());
    EXPECT_TRUE(free.messages.empty());
}

// One mode change: hideMouse is the expected HGE_HIDEMOUSE afterwards, and withHandCursor gives
// the application a current cursor whose system cursor is kHand.
struct SCursorCase
{
    const char* name;
    int32_t mode;
    bool withHandCursor;
    bool hideMouse;
    std::vector<HCURSOR> cursors; // window cursors set by the mode change
};

void PrintTo(const SCursorCase& c, std::ostream* os)
{
    *os << c.name;
}

class ApplicationCursorModes : public ApplicationTest, public ::testing::WithParamInterface<SCursorCase>
{
};

TEST_P(ApplicationCursorModes, SetTheSystemCursorAndRefreshIt)
{
    const SCursorCase& c = GetParam();
    TestApp& app = Start(1920, 1080, true);
    if (c.withHandCursor) {
        auto cursor = std::make_shared<CCursor>();
        cursor->m_cursor = kHand;
        app.SetCurrentCursor(cursor);
    }
    // Preset to the other state, so the check sees the change (an unknown mode changes nothing).
    m_kit.bools[HGE_HIDEMOUSE] = c.mode <= 4 ? !c.hideMouse : c.hideMouse;
    // Start has already set the arrow once, so the record is emptied to hold only what the mode
    // change does.
    m_kit.cursors.clear();
    app.refreshes = 0;
    app.SetCursorMode(c.mode);
    EXPECT_EQ(app.GetCursorMode(), c.mode);
    EXPECT_EQ(m_kit.cursors, c.cursors);
    EXPECT_EQ(m_kit.bools[HGE_HIDEMOUSE], c.hideMouse);
    EXPECT_EQ(app.refreshes, 1);
    // The same mode again changes and refreshes nothing.
    app.SetCursorMode(c.mode);
    EXPECT_EQ(app.refreshes, 1);
    EXPECT_EQ(m_kit.cursors, c.cursors);
}

// Modes 0 and 1 both hide the mouse, but only 0 clears the window cursor. Mode 3 takes the current
// cursor's own handle and falls back to the arrow without one; mode 4 shows the arrow even when
// the current cursor has a hand. Mode 7 touches neither the window cursor nor the mouse, yet it is
// stored and refreshed once.
INSTANTIATE_TEST_SUITE_P(Cases, ApplicationCursorModes,
                         ::testing::Values(SCursorCase{"HiddenClearsTheWindowCursor", 0, false, true, {nullptr}},
                                           SCursorCase{"SpriteOnlyHidesTheSystemCursor", 1, false, true, {}},
                                           SCursorCase{"SystemCursorOfTheCurrentCursor", 3, true, false, {kHand}},
                                           SCursorCase{"SystemCursorFallsBackToTheArrow", 3, false, false, {kArrow}},
                                           SCursorCase{"ArrowAndSmallSprite", 4, true, false, {kArrow}},
                                           SCursorCase{"UnknownModeIsOnlyStored", 7, false, false, {}}),
                         [](const ::testing::TestParamInfo<SCursorCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ApplicationTest, CurrentCursorShowsItsSystemCursorOnlyInMode3)
{
    TestApp& app = Start(1920, 1080, true);
    auto hand = std::make_shared<CCursor>();
    hand->m_cursor = kHand;
    app.SetCurrentCursor(hand);
    app.SetCurrentCursor(hand); // the current one: nothing
    app.SetCursorMode(3);
    auto plain = std::make_shared<CCursor>();
    app.SetCurrentCursor(plain);
    app.SetCurrentCursor(hand);
    // The first arrow comes from Start. Setting the hand in the starting mode adds nothing;
    // entering mode 3 adds kHand. The plain cursor has no handle of its own and gives the arrow,
    // and the last change gives kHand again.
    EXPECT_EQ(m_kit.cursors, (std::vector<HCURSOR>{kArrow, kHand, kArrow, kHand}));
    EXPECT_EQ(app.GetCurrentCursor(), hand);
}

TEST_F(ApplicationTest, CursorSpriteIsDrawnInModes1And4WhileTheWindowIsActive)
{
    TestApp& app = Start(1920, 1080, true);
    // The sprite draws through the helper kit, so that must lead to the fake for its quads to be
    // recorded. The braces end the sprite's life before the substitute is taken away.
    HelperKit::Substitute(&m_kit);
    {
        hgeAnimation sprite(0, 4, 10.0f, 0, 0, 16, 16);
        auto cursor = std::make_shared<CCursor>();
        cursor->m_sprite = &sprite;
        app.SetCurrentCursor(cursor);
        m_kit.mouseX = 100;
        m_kit.mouseY = 50;
        app.OnFrame();
        // Clears the quads before rendering, so the result counts only this one render.
        auto drawn = [&] {
            m_kit.quads.clear();
            app.OnRender();
            return m_kit.quads.size();
        };
        EXPECT_EQ(drawn(), 0u); // mode 2: the arrow only
        app.SetCursorMode(1);
        ASSERT_EQ(drawn(), 1u);
        EXPECT_EQ(m_kit.quads[0].v[0].x, 100);
        // The bottom edge is the mouse row 50 plus the sprite's full height of 16.
        EXPECT_EQ(m_kit.quads[0].v[2].y, 66);
        app.SetCursorMode(4);
        EXPECT_EQ(drawn(), 0u); // not flagged small
        cursor->m_smallSprite = true;
        ASSERT_EQ(drawn(), 1u);
        // In mode 4 the sprite stands 20 to the right of the mouse, 100 + 20 = 120, and is drawn
        // at 0.7 of its size, so its right edge is at 120 + 11.2 = 131.2.
        EXPECT_FLOAT_EQ(m_kit.quads[0].v[0].x, 120);
        EXPECT_FLOAT_EQ(m_kit.quads[0].v[2].x, 120 + 16 * 0.7f);
        // Losing the focus makes the window inactive, which stops the sprite although mode and
        // flag still allow it.
        m_kit.funcs[HGE_FOCUSLOSTFUNC]();
        EXPECT_EQ(drawn(), 0u);
        // The cursor holds a plain pointer to the sprite on this stack. The application must let
        // go of the cursor before the sprite is destroyed at the closing brace.
        app.SetCurrentCursor(nullptr);
    }
    HelperKit::Substitute(nullptr);
}

TEST_F(ApplicationTest, LeavingTheWindowHidesTheSpriteCursorShowsTheArrowAndComingBackRestoresIt)
{
    TestApp& app = Start(1920, 1080, true);
    app.SetCursorMode(1);
    m_kit.cursors.clear();
    // The next frame finds the pointer outside the window, switches from mode 1 to 0 and has to
    // remember the 1 for the return.
    m_kit.mouseOver = false;
    app.OnFrame();
    EXPECT_EQ(app.GetCursorMode(), 0);
    // Hidden first, then the arrow because the pointer is outside the client area.
    EXPECT_EQ(m_kit.cursors, (std::vector<HCURSOR>{nullptr, kArrow}));
    // Mode 0 on its own would hide the mouse, but outside the client area the arrow has to stay
    // visible.
    EXPECT_FALSE(m_kit.bools[HGE_HIDEMOUSE]);
    m_kit.mouseOver = true;
    app.OnFrame();
    EXPECT_EQ(app.GetCursorMode(), 1);
    EXPECT_TRUE(m_kit.bools[HGE_HIDEMOUSE]);

    // Not tracked: nothing changes.
    app.SetTrackMouseNotOverWindow(false);
    m_kit.mouseOver = false;
    app.OnFrame();
    EXPECT_EQ(app.GetCursorMode(), 1);
}

TEST_F(ApplicationTest, UnreadableDesktopTakesTheWindowAsFittingAndWarns)
{
    // Set before Start, because Init already asks for the desktop size.
    m_desktopReadable = false;
    // A real desktop of 0 by 0 would force full screen. Here the source reports failure, so the
    // numbers must not count.
    TestApp& app = Start(0, 0, true);
    EXPECT_FALSE(app.IsFullScreenForced());
    EXPECT_TRUE(m_kit.bools[HGE_WINDOWED]);
    EXPECT_TRUE(m_boxes.empty());
    const std::string warning = "The desktop size cannot be read: the window is taken as fitting.";
    std::string rows = Rows();
    EXPECT_NE(rows.find(warning), std::string::npos) << rows;

    // Still unreadable at the next activation: nothing forced, and no second row.
    m_kit.funcs[HGE_FOCUSGAINFUNC]();
    EXPECT_FALSE(app.IsFullScreenForced());
    EXPECT_TRUE(m_kit.bools[HGE_WINDOWED]);
    rows = Rows();
    // The second search starts one character after the first match, so finding nothing proves that
    // the warning was written just once.
    EXPECT_EQ(rows.find(warning, rows.find(warning) + 1), std::string::npos);
}

TEST_F(ApplicationTest, FocusLossAndGainFollowTheWindowAndCheckTheDesktopAgain)
{
    TestApp& app = Start(1920, 1080, true);
    ASSERT_FALSE(app.IsFullScreenForced());
    // Calls made during start-up are dropped, so the list holds only what the focus changes cause.
    m_managers.calls.clear();
    m_kit.funcs[HGE_FOCUSLOSTFUNC]();
    EXPECT_FALSE(app.IsWindowActive());
    EXPECT_EQ(m_managers.calls, std::vector<std::string>{"pause music"});
    // The desktop shrank while the game was away: regaining the focus forces full screen.
    m_desktopW = 1024;
    m_desktopH = 768;
    m_kit.funcs[HGE_FOCUSGAINFUNC]();
    EXPECT_TRUE(app.IsWindowActive());
    EXPECT_EQ(m_managers.calls, (std::vector<std::string>{"pause music", "resume music"}));
    EXPECT_TRUE(app.IsFullScreenForced());
    EXPECT_FALSE(m_kit.bools[HGE_WINDOWED]);
    // The box appears because the application was windowed until now. A desktop width of 1024
    // equals the window's, which is enough to force.
    EXPECT_EQ(m_boxes, std::vector<std::string>{"WARNING|FORCING_FULLSCREEN"});
}

TEST_F(ApplicationTest, RunFramesUntilTheExitFlagStopsTheLoop)
{
    TestApp& app = Start(1920, 1080, true);
    // The third update sets the exit flag, so Run returns after exactly three updates.
    app.exitAfter = 3;
    app.Run();
    EXPECT_EQ(app.updates, 3);
    // The random generator is seeded once for the whole run and not once for each frame.
    EXPECT_EQ(m_kit.seeds, 1);
    EXPECT_FALSE(app.GetRunLoop()->IsRunning());
}

struct SUrlCase
{
    const char* name;
    const char* content; // null: no file
    const char* opened;  // null: nothing opened
    bool errorRow;
};

void PrintTo(const SUrlCase& c, std::ostream* os)
{
    *os << c.name;
}

class ApplicationUrls : public ApplicationTest, public ::testing::WithParamInterface<SUrlCase>
{
};

TEST_P(ApplicationUrls, OnlyWebAddressesAreOpened)
{
    const SUrlCase& c = GetParam();
    TestApp& app = Start(1920, 1080, true);
    if (c.content)
        m_work.Write("data/url.txt", c.content);
    // The path has a backslash while the file was written with a slash, so the application has to
    // convert the separator to find it.
    app.OpenUrlFromFile("data\\url.txt");
    EXPECT_EQ(app.opened, c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{});
    // Both texts must be in the log for a refusal, and their joint result is compared with
    // errorRow.
    EXPECT_EQ(Rows().find("Error") != std::string::npos && Rows().find("Refused to open") != std::string::npos,
              c.errorRow);
    // The log is an HTML file, so text taken from the address file must not appear in it as a raw
    // tag.
    EXPECT_EQ(Rows().find("<script>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApplicationUrls,
    ::testing::Values(SUrlCase{"HttpsFirstWord", "  https://example.org/game?x=1 more words\n",
                               "https://example.org/game?x=1", false},
                      SUrlCase{"HttpInCapitals", "HTTP://example.org", "HTTP://example.org", false},
                      SUrlCase{"FileAddressIsRefused", "file:///etc/passwd", nullptr, true},
                      SUrlCase{"CommandIsRefused", "xterm", nullptr, true},
                      SUrlCase{"ShellCharactersAreRefused", "https://a.org/`reboot`", nullptr, true},
                      SUrlCase{"SchemeAloneIsRefused", "https://", nullptr, true},
                      SUrlCase{"EmptyFileIsRefused", "", nullptr, true},
                      SUrlCase{"MarkupIsRefusedAndEscaped", "<script>x</script>", nullptr, true},
                      SUrlCase{"MissingFileDoesNothing", nullptr, nullptr, false}),
    [](const ::testing::TestParamInfo<SUrlCase>& info) { return std::string(info.param.name); });

TEST_F(ApplicationTest, DisplayMessageGoesThroughTheMessageServiceWithAWarningIcon)
{
    Start(1920, 1080, true);
    // The qualified call skips TestApp's recording override and reaches the application's own
    // DisplayMessage.
    m_app->CApplication::DisplayMessage("Caption", "Text");
    EXPECT_EQ(m_boxes, std::vector<std::string>{"Caption|Text"});
    EXPECT_EQ(m_boxIcons, std::vector<Platform::EMessageIcon>{Platform::EMessageIcon::Warning});

    // Without a display the default service writes a log row instead of blocking on a box.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // The value is copied, because setenv may invalidate the pointer that getenv returned.
    std::string savedDriver = driver ? driver : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // An empty service brings back the default one, which must then find no display.
    Platform::SetMessageService({});
    testing::internal::CaptureStderr();
    m_app->CApplication::DisplayMessage("Caption", "No display");
    std::string err = testing::internal::GetCapturedStderr();
    if (!savedDriver.empty())
        setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    // The default service writes the message as "caption: text" both to the error output and to
    // the log.
    EXPECT_NE(err.find("Caption: No display"), std::string::npos);
    EXPECT_NE(Rows().find("Caption: No display"), std::string::npos);
}

} // namespace
