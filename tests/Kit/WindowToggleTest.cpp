/*
 * Checks the order in which a window toggle asks for permission, switches the mode and reports
 * back. The fake host and both callbacks append to one list, so a single comparison covers what
 * happened and when.
 */
#include "Kit/WindowToggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FakeHost : public WindowToggle::Host
{
public:
    bool windowed = false;
    std::vector<std::string> calls;

    bool IsWindowed() override { return windowed; }
    void SetWindowed(bool value) override
    {
        windowed = value;
        calls.push_back(value ? "windowed" : "fullscreen");
    }
};

// The callbacks are plain functions without context, so they reach the current test's list through
// this pointer, which SetUp must set first.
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
    // Toggle still returns true, so this result does not count.
    return false;
}

class WindowToggleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_callbackLog = &host.calls;
        // Restores permission after a test that withdrew it.
        g_allowToggle = true;
        toggle.SetBeforeToggle(BeforeToggle);
        toggle.SetAfterToggle(AfterToggle);
    }

    FakeHost host;
    WindowToggle toggle{host};
};

} // namespace

TEST_F(WindowToggleTest, ToggleAsksBeforeAndReportsAfterBothWays)
{
    EXPECT_TRUE(toggle.Toggle());
    EXPECT_TRUE(toggle.Toggle());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"before", "windowed", "after", "before", "fullscreen", "after"}));
}

TEST_F(WindowToggleTest, VetoChangesNothing)
{
    g_allowToggle = false;
    EXPECT_FALSE(toggle.Toggle());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"before"}));
    EXPECT_FALSE(host.windowed);
}

TEST(WindowToggleWithoutCallbacks, OnlyFlipsTheMode)
{
    FakeHost host;
    WindowToggle toggle(host);
    EXPECT_TRUE(toggle.Toggle());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"windowed"}));
}
