// The background priority chosen from the kernel release.
#include "Platform/ThreadPriority.h"

#include <gtest/gtest.h>

namespace {

TEST(ThreadPriorityTest, BackgroundModeFromKernelsWithTheIdleClass)
{
    struct SCase
    {
        bool known;
        int major, minor;
        Platform::EBackgroundPriority expected;
    };
    using Platform::EBackgroundPriority;
    // Version 2.6 still gets the idle priority, and so does an unknown release.
    const SCase cases[] = {
        {true, 6, 1, EBackgroundPriority::kBackgroundMode}, {true, 3, 0, EBackgroundPriority::kBackgroundMode},
        {true, 2, 6, EBackgroundPriority::kIdlePriority},   {true, 2, 4, EBackgroundPriority::kIdlePriority},
        {false, 0, 0, EBackgroundPriority::kIdlePriority},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Platform::ChooseBackgroundPriority(c.known, c.major, c.minor), c.expected)
            << c.major << "." << c.minor;
}

} // namespace

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace {

TEST(ThreadPriorityTest, ThreadLowersOnlyItself)
{
    // On Linux the nice value belongs to a thread, so the thread id is passed. It is read
    // beforehand because the test may itself run at a nice value other than 0.
    const int mainNice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    // Neither start value is a real policy or nice value, so a reading that was never stored shows
    // up.
    int policy = -1, nice = -100;
    Platform::EBackgroundPriority got = Platform::EBackgroundPriority::kIdlePriority;
    // The readings are taken inside the worker, because both ids refer to the calling thread.
    std::thread worker([&] {
        got = Platform::LowerCurrentThreadPriority();
        sched_param param{};
        pthread_getschedparam(pthread_self(), &policy, &param);
        nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    });
    worker.join();
    // The returned mode says which mechanism took effect, so only that one is checked; 19 is the
    // lowest priority nice can express.
    if (got == Platform::EBackgroundPriority::kBackgroundMode)
        EXPECT_EQ(policy, SCHED_IDLE);
    else
        EXPECT_EQ(nice, 19);
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))), mainNice);
    int mainPolicy = -1;
    sched_param param{};
    pthread_getschedparam(pthread_self(), &mainPolicy, &param);
    EXPECT_EQ(mainPolicy, SCHED_OTHER) << "the main thread keeps the normal class";
}

} // namespace
