#pragma once
// The small application the run command starts until the game application exists: it
// selects the save folder, starts the engine, runs one run loop until the window closes
// and shuts down, so every step shows in "Log.html" and "app.log". Main thread only.

#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/RunLoopDelegate.h"

class CDemoApp : public PelfroFramework::CEngine, public Quarnel::CRunLoopDelegate
{
public:
    CDemoApp();

    // Starts up and runs the loop; the process exit code (1 when start-up failed).
    int Run();
    // Ends the loop after this many frames (0: only when the window closes).
    void SetFrameLimit(int frames) { m_frameLimit = frames; }
    int GetFrames() const { return m_frames; }

    void RunLoopFrame(Quarnel::CRunLoop* loop, float elapsed) override;
    // Closing the window stops the loop, which then ends the kit's loop itself.
    bool Exit() override;

private:
    int m_frameLimit = 0;
    int m_frames = 0;
};
