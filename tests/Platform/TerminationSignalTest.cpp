// SIGTERM and SIGINT as counted requests, and a blocking body (a message box, which SDL
// shows in a process of its own) that a request ends.
#include "Platform/TerminationSignal.h"

#include "Platform/MessageService.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Platform::TerminationSignal;

class TerminationSignalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TerminationSignal::Reset();
        TerminationSignal::Install();
    }
    void TearDown() override
    {
        TerminationSignal::Uninstall();
        TerminationSignal::Reset();
        Platform::SetMessageService({});
        Platform::SetMessageLogSink({});
    }
};

// A child that would sleep far longer than any test, waited for as SDL waits for its box.
// The request comes while it is shown.
int ShowBoxInAProcess(pid_t* box)
{
    pid_t child = fork();
    if (child == 0) {
        sleep(60);
        _exit(0);
    }
    *box = child;
    kill(getpid(), SIGTERM);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST_F(TerminationSignalTest, EachSignalIsCountedAndTheProcessGoesOn)
{
    EXPECT_FALSE(TerminationSignal::Requested());
    raise(SIGTERM);
    EXPECT_EQ(TerminationSignal::Requests(), 1u);
    raise(SIGINT);
    EXPECT_EQ(TerminationSignal::Requests(), 2u);
}

TEST_F(TerminationSignalTest, ARequestEndsTheBodysProcessAndTheWait)
{
    struct SCase
    {
        const char* name;
        bool requestBefore;     // a request came before the box
        bool requestWhileShown; // one comes while it is shown
        bool bodyRuns;
        std::optional<int> result;
    } const cases[] = {
        {"no request: the body's result", false, false, true, 7},
        {"request while shown ends the box", false, true, true, std::nullopt},
        {"request before: no box at all", true, false, false, std::nullopt},
    };
    for (const SCase& c : cases) {
        TerminationSignal::Reset();
        if (c.requestBefore)
            raise(SIGTERM);
        pid_t box = 0;
        bool ran = false;
        std::optional<int> result = TerminationSignal::RunUntilRequest([&] {
            ran = true;
            if (!c.requestWhileShown)
                return 7;
            return ShowBoxInAProcess(&box);
        });
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(ran, c.bodyRuns) << c.name;
        if (box > 0) {
            // Ended and reaped by the body's own wait: the process is gone.
            EXPECT_EQ(kill(box, 0), -1) << c.name;
            EXPECT_EQ(errno, ESRCH) << c.name;
        }
    }
}

// Once the program is ending, a message shows no box (the service is not asked) and is
// written and logged.
TEST_F(TerminationSignalTest, NoBoxOnceARequestCame)
{
    std::vector<std::string> shown, logged;
    Platform::SetMessageService([&](const Platform::SMessage& m) { shown.push_back(m.text); });
    Platform::SetMessageLogSink([&](const std::string& line) { logged.push_back(line); });
    Platform::ShowMessage({"Warning!", "before", Platform::EMessageIcon::Warning, nullptr});
    raise(SIGINT);
    testing::internal::CaptureStderr();
    Platform::ShowMessage({"Warning!", "after", Platform::EMessageIcon::Warning, nullptr});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning!: after\n");
    EXPECT_EQ(shown, std::vector<std::string>{"before"});
    EXPECT_EQ(logged, std::vector<std::string>{"Warning!: after"});
}
