#pragma once
// Receiver of input events. A handler returns true when it consumed the event; a
// dispatcher walks the next-responder chain until one does. The base handlers consume
// nothing. Objects are not deleted through this interface.

namespace Quarnel {

class CInputEvent;

class CResponder
{
public:
    CResponder* GetNextResponder() const { return m_nextResponder; }
    void SetNextResponder(CResponder* next) { m_nextResponder = next; }

    virtual bool LeftButtonDown(CInputEvent*) { return false; }
    virtual bool LeftButtonUp(CInputEvent*) { return false; }
    virtual bool RightButtonDown(CInputEvent*) { return false; }
    virtual bool RightButtonUp(CInputEvent*) { return false; }
    virtual bool MouseEnter(CInputEvent*) { return false; }
    virtual bool MouseExit(CInputEvent*) { return false; }
    virtual bool MouseWheel(CInputEvent*) { return false; }

protected:
    ~CResponder() = default;

private:
    CResponder* m_nextResponder = nullptr;
};

} // namespace Quarnel
