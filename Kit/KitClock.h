#pragma once
// The kit's millisecond clock and its sleep, replaceable so tests can drive the main loop
// with a clock of their own.

#include "Kit/HGE.h"

class KitClock
{
public:
    virtual ~KitClock() = default;
    virtual DWORD Now() = 0; // milliseconds, wrapping as a 32-bit count
    virtual void Sleep(DWORD ms) = 0;

    // The real clock over SDL's tick counter.
    static KitClock& System();
};
