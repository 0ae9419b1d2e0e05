#pragma once
// Receives a run loop's notifications; every handler does nothing by default. Called on
// the main thread from inside the loop's frames.

namespace Quarnel {

class CInputEvent;
class CRunLoop;

class CRunLoopDelegate
{
public:
    virtual ~CRunLoopDelegate() = default;
    // Offered for input dispatch; the run loop itself never calls it.
    virtual void HandleInputEvent(CRunLoop*, CInputEvent*) {}
    // At the start of CRunLoop::Run, before the loop becomes current.
    virtual void RunLoopWillStart(CRunLoop*) {}
    // When a stopped loop has left the loop stack.
    virtual void RunLoopDidFinish(CRunLoop*) {}
    // Every frame of the loop while it is the current one.
    virtual void RunLoopFrame(CRunLoop*, float) {}
};

} // namespace Quarnel
