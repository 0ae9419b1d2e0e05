#pragma once
// The one way the program shows a message box. The default service uses
// SDL_ShowSimpleMessageBox where a display can show one; where none can (no X11 or Wayland
// display, the offscreen or dummy video driver, or a failed box) it writes the message as
// a line on standard error and hands it to the log sink. Tests replace the service, and a
// test never blocks on a box because the headless drivers never reach SDL. SDL's box is
// shown so that a termination request (TerminationSignal) closes it; once one has come, no
// box is shown, and the message goes to standard error and the log sink only. Main thread
// only.

#include <functional>
#include <string>

struct SDL_Window;

namespace Platform {

enum class EMessageIcon
{
    None,
    Warning,
    Error,
    Information,
};

struct SMessage
{
    std::string caption;
    std::string text;
    EMessageIcon icon = EMessageIcon::None;
    SDL_Window* owner = nullptr; // null: no owner window
};

typedef std::function<void(const SMessage&)> MessageService;
// Receives "caption: text" for a message no box could show (the game log's writer).
typedef std::function<void(const std::string&)> MessageLogSink;

// Shows the message through the current service; returns when it has been dismissed.
void ShowMessage(const SMessage& message);
// Replaces the service; an empty one restores the default.
void SetMessageService(MessageService service);
void SetMessageLogSink(MessageLogSink sink);
// The default service, for a replacement that wants to pass a message on.
void ShowMessageWithSdl(const SMessage& message);

} // namespace Platform
