#pragma once
// SIGTERM and SIGINT as a request to end the program through its normal exit path: the
// handler only counts the request; the kit's loop asks its exit function, as for a closed
// window. Installed before SDL starts, which then leaves both signals to it. A blocking
// message box would hold the request back for as long as it stays, so a box is shown
// through RunUntilRequest, which ends it when a request comes.

#include <functional>
#include <optional>

namespace Platform {

class TerminationSignal
{
public:
    // Handles both signals from now on; one the process was started ignoring stays ignored.
    static void Install();
    // The handlers Install found come back (tests).
    static void Uninstall();
    // How many requests came since the start (or the last Reset); async-signal-safe to bump.
    static unsigned Requests();
    static bool Requested() { return Requests() > 0; }
    // For tests: forgets the requests.
    static void Reset();

    // Runs the blocking body on a helper thread and waits for it or for a request, whichever
    // comes first. On a request the processes the body started (the box SDL shows runs in a
    // process of its own) are ended, which ends the body; then nothing is returned. A request
    // made before the call runs no body. Main thread only.
    static std::optional<int> RunUntilRequest(const std::function<int()>& body);
};

} // namespace Platform
