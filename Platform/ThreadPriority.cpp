#include "Platform/ThreadPriority.h"

#include "Platform/SystemDescription.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform {

namespace {

// From linux/ioprio.h, which glibc does not wrap.
constexpr int kIoprioWhoProcess = 1; // with a thread id: that thread only
constexpr int kIoprioClassIdle = 3;
constexpr int kIoprioClassShift = 13;

bool SetIdleIoClass()
{
#ifdef SYS_ioprio_set
    return syscall(SYS_ioprio_set, kIoprioWhoProcess, 0, kIoprioClassIdle << kIoprioClassShift) == 0;
#else
    return false;
#endif
}

bool SetIdleSchedulingClass()
{
#ifdef SCHED_IDLE
    sched_param param{};
    param.sched_priority = 0;
    return pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) == 0;
#else
    return false;
#endif
}

void SetLowestNice()
{
    // On Linux the nice value of a thread id is that thread's own.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
}

} // namespace

EBackgroundPriority ChooseBackgroundPriority(bool versionKnown, int major, int minor)
{
    if (!versionKnown)
        return EBackgroundPriority::kIdlePriority;
    // SCHED_IDLE arrived with 2.6.23; a "2.6" release cannot tell its patch level here.
    if (major > 2 || (major == 2 && minor > 6))
        return EBackgroundPriority::kBackgroundMode;
    return EBackgroundPriority::kIdlePriority;
}

EBackgroundPriority LowerCurrentThreadPriority(EBackgroundPriority wanted)
{
    if (wanted == EBackgroundPriority::kBackgroundMode && SetIdleSchedulingClass()) {
        SetIdleIoClass();
        return EBackgroundPriority::kBackgroundMode;
    }
    SetLowestNice();
    return EBackgroundPriority::kIdlePriority;
}

EBackgroundPriority LowerCurrentThreadPriority()
{
    int major = 0, minor = 0;
    bool known = GetOSVersion(major, minor);
    return LowerCurrentThreadPriority(ChooseBackgroundPriority(known, major, minor));
}

} // namespace Platform
