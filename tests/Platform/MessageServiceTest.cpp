#include "Platform/MessageService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Platform::SMessage;

// Puts the offscreen video driver in place for one test, whatever the caller chose.
class HeadlessVideo
{
public:
    HeadlessVideo()
    {
        const char* old = std::getenv("SDL_VIDEODRIVER");
        m_had = old != nullptr;
        m_old = old ? old : "";
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    ~HeadlessVideo()
    {
        if (m_had)
            setenv("SDL_VIDEODRIVER", m_old.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }

private:
    bool m_had;
    std::string m_old;
};

// Headless runs (the offscreen driver) never reach SDL's box: the message becomes a line on
// standard error and goes to the log sink, and nothing waits for a click.
TEST(MessageService, WithoutADisplayTheMessageIsWrittenAndLogged)
{
    HeadlessVideo headless;
    std::vector<std::string> logged;
    Platform::SetMessageLogSink([&](const std::string& line) { logged.push_back(line); });
    SMessage message;
    message.caption = "Warning";
    message.text = "Sound Card not detected.";
    message.icon = Platform::EMessageIcon::Warning;
    testing::internal::CaptureStderr();
    Platform::ShowMessage(message);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: Sound Card not detected.\n");
    EXPECT_EQ(logged, std::vector<std::string>{"Warning: Sound Card not detected."});
    Platform::SetMessageLogSink({});
}

TEST(MessageService, AReplacementReceivesEveryMessageUntilRemoved)
{
    HeadlessVideo headless;
    std::vector<std::string> shown;
    Platform::SetMessageService([&](const SMessage& m) { shown.push_back(m.caption + "|" + m.text); });
    SMessage message;
    message.caption = "A";
    message.text = "B";
    Platform::ShowMessage(message);
    Platform::SetMessageService({});
    testing::internal::CaptureStderr();
    Platform::ShowMessage(message);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "A: B\n");
    EXPECT_EQ(shown, std::vector<std::string>{"A|B"});
}

} // namespace
