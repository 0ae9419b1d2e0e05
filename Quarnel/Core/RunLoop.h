#pragma once
// Drives the application from the kit's frames. Running loops form one process-wide
// stack; the kit's frame callback always drives the top one, so a loop run inside another
// loop's frame takes over until it is stopped, and the outer loop then gets the frames
// again. A stop request ends the loop at the start of the next frame, which pops it and
// ends the kit loop that ran it. Reference counted; main thread only.

#include "Quarnel/Core/RefCounter.h"

class HGE;

namespace Quarnel {

class CRunLoopDelegate;

class CRunLoop : public CRefCounter
{
public:
    // The kit whose loop runs; null means the engine's kit.
    explicit CRunLoop(HGE* kit = nullptr) : m_kit(kit) {}
    ~CRunLoop() override;

    // Blocks until the loop is stopped (or the kit's loop ends by itself).
    void Run();
    // One frame of this loop; true ends the kit loop that runs it.
    bool Frame();

    void RequestStop() { m_stopRequested = true; }
    bool IsStopRequested() const { return m_stopRequested; }
    bool IsRunning() const { return m_running; }

    CRunLoopDelegate* GetDelegate() const { return m_delegate; }
    void SetDelegate(CRunLoopDelegate* delegate)
    {
        if (delegate != m_delegate)
            m_delegate = delegate;
    }

    // The loop on top of the stack; null when none runs.
    static CRunLoop* Current();
    // The callback installed as the kit's frame function.
    static bool StackFrame();

private:
    void Pop();
    // Leaves the stack and clears the running state; tells the delegate when asked to.
    void Finish(bool notify);

    bool m_running = false;
    bool m_stopRequested = false;
    CRunLoopDelegate* m_delegate = nullptr;
    HGE* m_kit;
};

} // namespace Quarnel
