/*
 * Asks the X server for a window's actual geometry and recognises the events that announce a
 * change to it. WatchSystemEvents has to run first, once SDL's video driver is up, or IsSizeEvent
 * has no system events to examine. In builds or sessions without X11 the queries answer false.
 */
#include "Platform/WindowDrawable.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace Platform {

namespace {

bool IsX11()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

} // namespace

bool WindowDrawable::RealSize(SDL_Window* window, int* width, int* height)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!window || !IsX11())
        return false;
    SDL_SysWMinfo info;
    // SDL reads this version to learn which structure layout the caller was built with, so it must
    // be set before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        return false;
    if (attributes.width <= 0 || attributes.height <= 0)
        return false;
    *width = attributes.width;
    *height = attributes.height;
    return true;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

void WindowDrawable::WatchSystemEvents()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (IsX11())
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
}

bool WindowDrawable::IsSizeEvent(SDL_Window* window, const SDL_Event& event)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11 || !window)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    // ConfigureNotify also reports moves and restacking, so a match means the size may have
    // changed.
    if (x.type != ConfigureNotify)
        return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
           x.xconfigure.window == info.info.x11.window;
#else
    (void)window;
    (void)event;
    return false;
#endif
}

} // namespace Platform
