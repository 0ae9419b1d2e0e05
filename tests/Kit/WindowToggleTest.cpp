#include "Kit/WindowToggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const int kTab = 9;

class FakeHost : public WindowToggle::Host
{
public:
    bool windowed = false;
    float time = 10.0f;
    std::vector<std::string> calls;

    bool IsWindowed() override { return windowed; }
    void SetWindowed(bool value) override
    {
        windowed = value;
        calls.push_back(value ? "windowed" : "fullscreen");
    }
    void MinimizeWindow() override { calls.push_back("minimize"); }
    float GetTime() override { return time; }
};

std::vector<std::string>* g_callbackLog = nullptr;
bool g_allowToggle = true;

bool BeforeToggle()
{
    g_callbackLog->push_back("before");
    return g_allowToggle;
}

bool AfterToggle()
{
    g_callbackLog->push_back("after");
    return false;
}

class WindowToggleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_callbackLog = &host.calls;
        g_allowToggle = true;
        toggle.SetBeforeToggle(BeforeToggle);
        toggle.SetAfterToggle(AfterToggle);
    }

    FakeHost host;
    WindowToggle toggle{host};
};

} // namespace

TEST_F(WindowToggleTest, ToggleAsksBeforeAndReportsAfter)
{
    EXPECT_TRUE(toggle.Toggle());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"before", "windowed", "after"}));
}

TEST_F(WindowToggleTest, VetoChangesNothingButClearsTheSchedule)
{
    host.windowed = false;
    ASSERT_TRUE(toggle.OnKeyDown(kTab, true, false)); // to a window, pending
    toggle.OnActivate(true);                          // scheduled
    ASSERT_GT(toggle.GetToggleTime(), 0.0f);
    g_allowToggle = false;
    host.calls.clear();
    EXPECT_FALSE(toggle.Toggle());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"before"}));
    EXPECT_TRUE(host.windowed);
    EXPECT_FALSE(toggle.IsPending());
    EXPECT_EQ(toggle.GetToggleTime(), -1.0f);
}

TEST_F(WindowToggleTest, WinTabRoundTrip)
{
    // Full screen, Win+Tab: to a window and pending; the Tab is swallowed.
    EXPECT_TRUE(toggle.OnKeyDown(kTab, true, false));
    EXPECT_TRUE(host.windowed);
    EXPECT_TRUE(toggle.IsPending());

    // The desktop switches away: nothing scheduled yet, nothing minimised.
    toggle.OnActivate(false);
    EXPECT_EQ(toggle.GetToggleTime(), -1.0f);

    // Back to the game: the toggle is scheduled a second later.
    toggle.OnActivate(true);
    EXPECT_FLOAT_EQ(toggle.GetToggleTime(), 11.0f);

    // Not yet at 10.5 s, then at 11 s back to full screen.
    host.time = 10.5f;
    toggle.OnLoopPass();
    EXPECT_TRUE(host.windowed);
    host.time = 11.0f;
    host.calls.clear();
    toggle.OnLoopPass();
    EXPECT_FALSE(host.windowed);
    EXPECT_FALSE(toggle.IsPending());
    EXPECT_EQ(toggle.GetToggleTime(), -1.0f);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"before", "fullscreen", "after"}));
}

TEST_F(WindowToggleTest, DeactivationWhileScheduledMinimises)
{
    toggle.OnKeyDown(kTab, false, true); // the right Windows key counts too
    toggle.OnActivate(true);
    host.calls.clear();
    toggle.OnActivate(false);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"minimize"}));
    EXPECT_EQ(toggle.GetToggleTime(), -1.0f);
    EXPECT_TRUE(toggle.IsPending()); // the next activation schedules again
    toggle.OnActivate(true);
    EXPECT_GT(toggle.GetToggleTime(), 0.0f);
}

TEST_F(WindowToggleTest, KeysThatPassThrough)
{
    struct Case
    {
        const char* name;
        bool windowed;
        int vk;
        bool leftWin, rightWin;
    };
    const Case cases[] = {
        {"Win+Tab in a window", true, kTab, true, false},
        {"Tab alone in full screen", false, kTab, false, false},
        {"Win+A in full screen", false, 'A', true, false},
    };
    for (const Case& c : cases) {
        FakeHost localHost;
        localHost.windowed = c.windowed;
        WindowToggle local(localHost);
        EXPECT_FALSE(local.OnKeyDown(c.vk, c.leftWin, c.rightWin)) << c.name;
        EXPECT_TRUE(localHost.calls.empty()) << c.name;
        EXPECT_FALSE(local.IsPending()) << c.name;
    }
}

TEST_F(WindowToggleTest, VetoedWinTabKeepsFullScreenAndSwallowsTab)
{
    g_allowToggle = false;
    EXPECT_TRUE(toggle.OnKeyDown(kTab, true, false));
    EXPECT_FALSE(host.windowed);
    EXPECT_FALSE(toggle.IsPending());
}

TEST_F(WindowToggleTest, ActivationWithoutPendingCancelsNothingElse)
{
    toggle.OnActivate(true);
    toggle.OnActivate(false);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(toggle.GetToggleTime(), -1.0f);
}
