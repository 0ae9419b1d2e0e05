#include "Quarnel/Core/RunLoop.h"

#include "Kit/HGE.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/Pointer.h"
#include "Quarnel/Core/RunLoopDelegate.h"

#include <algorithm>
#include <deque>

namespace Quarnel {

namespace {

// Not owning: a loop is on it only while its Run holds a reference.
std::deque<CRunLoop*>& LoopStack()
{
    static std::deque<CRunLoop*> stack;
    return stack;
}

} // namespace

CRunLoop::~CRunLoop()
{
    Pop();
}

CRunLoop* CRunLoop::Current()
{
    std::deque<CRunLoop*>& stack = LoopStack();
    return stack.empty() ? nullptr : stack.back();
}

bool CRunLoop::StackFrame()
{
    // No loop to drive: end the kit loop rather than spin without one.
    CRunLoop* loop = Current();
    return loop ? loop->Frame() : true;
}

void CRunLoop::Pop()
{
    std::deque<CRunLoop*>& stack = LoopStack();
    auto it = std::find(stack.begin(), stack.end(), this);
    if (it != stack.end())
        stack.erase(it);
}

void CRunLoop::Finish(bool notify)
{
    Pop();
    m_running = false;
    m_stopRequested = false;
    if (notify && m_delegate)
        m_delegate->RunLoopDidFinish(this);
}

void CRunLoop::Run()
{
    HGE* kit = m_kit;
    if (!kit)
        if (PelfroFramework::CEngine* engine = PelfroFramework::GetEngine())
            kit = engine->GetKit();
    if (m_delegate)
        m_delegate->RunLoopWillStart(this);
    CPointer<CRunLoop> keep(this);
    LoopStack().push_back(this);
    m_running = true;
    if (kit) {
        kit->System_SetState(HGE_FRAMEFUNC, &CRunLoop::StackFrame);
        kit->System_Start();
    }
    // The kit's loop can also end without a stop (window closed, or it could not start):
    // the loop must not stay on the stack, where the next frame would reach it after it
    // is gone. Nobody asked for that stop, so the delegate hears nothing of it.
    if (m_running)
        Finish(false);
}

bool CRunLoop::Frame()
{
    if (m_stopRequested) {
        Finish(true);
        return true;
    }
    float elapsed = 0.0f;
    if (HGE* kit = m_kit ? m_kit : (PelfroFramework::GetEngine() ? PelfroFramework::GetEngine()->GetKit() : nullptr))
        elapsed = kit->Timer_GetDelta();
    if (m_delegate)
        m_delegate->RunLoopFrame(this, elapsed);
    return false;
}

} // namespace Quarnel
