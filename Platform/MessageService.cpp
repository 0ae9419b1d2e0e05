/*
 * Routes each message to the installed service or, when there is none, to the SDL version. That
 * one tries a box first and falls back to standard error plus the log sink. The service and the
 * sink are process-wide and are read without a lock.
 */
#include "Platform/MessageService.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Platform {

namespace {

MessageService g_service;
MessageLogSink g_logSink;

// A box needs a real display; the headless drivers would either fail or, through SDL's X11
// fallback, open a box nobody can close.
bool DisplayCanShowBox()
{
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                   std::strcmp(driver, "evdev") == 0))
        return false;
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (display && *display) || (wayland && *wayland);
}

Uint32 BoxFlags(EMessageIcon icon)
{
    switch (icon) {
    case EMessageIcon::Warning:
        return SDL_MESSAGEBOX_WARNING;
    case EMessageIcon::Error:
        return SDL_MESSAGEBOX_ERROR;
    case EMessageIcon::Information:
    case EMessageIcon::None:
        break;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

} // namespace

void ShowMessageWithSdl(const SMessage& message)
{
    // The display test comes first and short-circuits, so SDL is not called without one. SDL
    // returns 0 once the box was shown; a failure falls through to the text line.
    if (DisplayCanShowBox() && SDL_ShowSimpleMessageBox(BoxFlags(message.icon), message.caption.c_str(),
                                                        message.text.c_str(), message.owner) == 0)
        return;
    std::string line = message.caption + ": " + message.text;
    std::fprintf(stderr, "%s\n", line.c_str());
    if (g_logSink)
        g_logSink(line);
}

void ShowMessage(const SMessage& message)
{
    if (g_service)
        g_service(message);
    else
        ShowMessageWithSdl(message);
}

void SetMessageService(MessageService service)
{
    // An empty function tests false in ShowMessage, which brings the default back.
    g_service = std::move(service);
}

void SetMessageLogSink(MessageLogSink sink)
{
    g_logSink = std::move(sink);
}

} // namespace Platform
