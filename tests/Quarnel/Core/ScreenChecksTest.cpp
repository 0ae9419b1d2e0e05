// The screen checks against a recording desktop and message service: orientation, the
// 32-bit mode of the asked size, and the boxes the start-up check shows.
#include "Quarnel/Core/ScreenChecks.h"

#include "Platform/MessageService.h"
#include "RecordingDesktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The message service is set for the whole process, so SetUp points it at this fixture's list and
// TearDown replaces it with an empty one. Without that, the lambda would outlive the fixture whose
// this it captured.
class ScreenChecksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Platform::SetMessageService([this](const Platform::SMessage& m) { m_boxes.push_back(m); });
    }
    void TearDown() override { Platform::SetMessageService({}); }

    RecordingDesktop m_desktop;
    std::vector<Platform::SMessage> m_boxes;
};

TEST_F(ScreenChecksTest, PortraitAndModeOfExactlyThatSizeAt32Bits)
{
    // The size 1024 x 768 is listed twice but never at 32 bits, so a match on size alone would
    // wrongly pass. The queries for 1280 x 1023 and 600 x 800 rule out a near match and swapped
    // sides.
    m_desktop.modes = {{800, 600, 32}, {1024, 768, 16}, {1280, 1024, 32}, {1024, 768, 24}};
    EXPECT_FALSE(Quarnel::IsScreenModeAvailable(1024, 768)) << "16 and 24 bits do not count";
    EXPECT_TRUE(Quarnel::IsScreenModeAvailable(800, 600));
    EXPECT_TRUE(Quarnel::IsScreenModeAvailable(1280, 1024)) << "the last mode is looked at too";
    EXPECT_FALSE(Quarnel::IsScreenModeAvailable(1280, 1023));
    EXPECT_FALSE(Quarnel::IsScreenModeAvailable(600, 800));

    // Portrait needs a height strictly above the width, so the square 1000 x 1000 screen is not
    // portrait. The last row repeats 768 x 1024 with an unknown display, which must give false.
    const struct
    {
        int width, height;
        bool known, portrait;
    } screens[] = {
        {1024, 768, true, false}, {768, 1024, true, true}, {1000, 1000, true, false}, {768, 1024, false, false}};
    for (const auto& s : screens) {
        m_desktop.width = s.width;
        m_desktop.height = s.height;
        m_desktop.displayKnown = s.known;
        EXPECT_EQ(Quarnel::IsPortraitScreen(), s.portrait) << s.width << "x" << s.height << " known " << s.known;
    }
    // This relies on the loop's last row having left displayKnown false: the same 800 x 600 query
    // succeeded above with the same modes.
    EXPECT_FALSE(Quarnel::IsScreenModeAvailable(800, 600)) << "no display read";
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(ScreenChecksTest, StartupCheckShowsOneErrorBoxForWhatFails)
{
    const struct
    {
        const char* name;
        int screenWidth, screenHeight;
        std::vector<Platform::SDisplayMode> modes;
        bool passes;
        const char* caption;
        const char* text;
    } cases[] = {
        {"landscape with the mode", 1280, 1024, {{1024, 768, 32}}, true, "", ""},
        {"portrait, even with the mode",
         768,
         1024,
         {{1024, 768, 32}},
         false,
         "Portrait Mode",
         "The game cannot be run in Portrait mode."},
        {"no 32-bit mode of that size",
         1280,
         1024,
         {{1024, 768, 16}, {1280, 1024, 32}},
         false,
         "Initialization fail.",
         "The application requires screen resolution 1024 x 768."},
    };
    for (const auto& c : cases) {
        // The list lives across the loop, so a box from an earlier case would otherwise be counted
        // again.
        m_boxes.clear();
        m_desktop.width = c.screenWidth;
        m_desktop.height = c.screenHeight;
        m_desktop.modes = c.modes;
        // The asked size is the same in each case. The second case fails on orientation although
        // its mode list would pass.
        EXPECT_EQ(Quarnel::CheckStartupScreen(1024, 768), c.passes) << c.name;
        if (c.passes) {
            EXPECT_TRUE(m_boxes.empty()) << c.name;
            continue;
        }
        // An assertion that stops the test here keeps the reads of m_boxes[0] from indexing an
        // empty list.
        ASSERT_EQ(m_boxes.size(), 1u) << c.name;
        EXPECT_EQ(m_boxes[0].caption, c.caption) << c.name;
        EXPECT_EQ(m_boxes[0].text, c.text) << c.name;
        EXPECT_EQ(m_boxes[0].icon, Platform::EMessageIcon::Error) << c.name;
    }
}

} // namespace
