#include "Platform/MessageService.h"

#include "Platform/TerminationSignal.h"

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

void WriteMessageLine(const SMessage& message)
{
    std::string line = message.caption + ": " + message.text;
    std::fprintf(stderr, "%s\n", line.c_str());
    if (g_logSink)
        g_logSink(line);
}

} // namespace

void ShowMessageWithSdl(const SMessage& message)
{
    if (DisplayCanShowBox()) {
        // SDL's box blocks; shown so, a termination request closes it and the program goes on
        // to end.
        const Uint32 flags = BoxFlags(message.icon);
        const SMessage copy = message;
        std::optional<int> shown = TerminationSignal::RunUntilRequest([flags, copy] {
            return SDL_ShowSimpleMessageBox(flags, copy.caption.c_str(), copy.text.c_str(), copy.owner);
        });
        if (!shown || *shown == 0)
            return;
    }
    WriteMessageLine(message);
}

void ShowMessage(const SMessage& message)
{
    // The program is ending: no box waits for an answer, the message still reaches the log.
    if (TerminationSignal::Requested()) {
        WriteMessageLine(message);
        return;
    }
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
