#pragma once
// The size in pixels of what a window really shows. SDL reports the size it asked for: on an
// X display whose window manager does not honour a full-screen request (none at all, as
// under Xvfb, or one without full-screen support) SDL takes the window to be the desktop's
// size while it stays as it was, and it learns no better later. On X11 the window's own
// geometry is asked for; elsewhere SDL's drawable size is what the window shows. Main thread
// only.

union SDL_Event;
struct SDL_Window;

namespace Platform {

class WindowDrawable
{
public:
    // The window's real size in pixels; false where SDL's own drawable size holds (not X11).
    static bool RealSize(SDL_Window* window, int* width, int* height);
    // Asks SDL to hand on the display server's own events, where RealSize needs them to
    // follow a size the server changes without SDL noticing.
    static void WatchSystemEvents();
    // The event is one of those, saying the window's size may have changed.
    static bool IsSizeEvent(SDL_Window* window, const SDL_Event& event);
};

} // namespace Platform
