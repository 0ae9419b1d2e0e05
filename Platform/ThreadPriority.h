#pragma once
// Lowering the calling thread's priority for background work. No real-time priorities
// are ever asked for: the main thread stays at normal priority.
//
// Background mode stands for what the Windows background mode gives a thread that asks
// for itself: the idle scheduling class (SCHED_IDLE, it runs only when nothing else wants
// the processor) and the idle I/O class (its file reads wait for everyone else's). Kernels
// from 2.6.23 offer both; on older ones, or when the kernel release cannot be read, the
// thread only gets the lowest nice value, the idle priority of the scheduler's normal class.
// Any thread; each call changes the calling thread only.

namespace Platform {

enum class EBackgroundPriority
{
    kBackgroundMode, // idle scheduling class and idle I/O class
    kIdlePriority,   // nice 19 in the normal class
};

// The kind the kernel of that release offers (versionKnown false: the release was not read).
EBackgroundPriority ChooseBackgroundPriority(bool versionKnown, int major, int minor);

// Puts the calling thread at the chosen priority; a refused background mode falls back to
// the idle priority. Returns what the thread got.
EBackgroundPriority LowerCurrentThreadPriority(EBackgroundPriority wanted);

// ChooseBackgroundPriority for the running kernel, then LowerCurrentThreadPriority.
EBackgroundPriority LowerCurrentThreadPriority();

} // namespace Platform
