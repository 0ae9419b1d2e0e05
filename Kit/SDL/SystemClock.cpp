/*
 * Supplies the kit's clock from SDL, with both time and sleep in milliseconds.
 */
#include "Kit/KitClock.h"

#include <SDL.h>

namespace {

class SdlClock : public KitClock
{
public:
    // The cast keeps the low 32 bits, so the value wraps to 0 after about 49.7 days.
    DWORD Now() override { return DWORD(SDL_GetTicks64()); }
    void Sleep(DWORD ms) override { SDL_Delay(ms); }
};

} // namespace

KitClock& KitClock::System()
{
    static SdlClock clock;
    return clock;
}
