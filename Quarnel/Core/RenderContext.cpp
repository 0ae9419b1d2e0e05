/*
 * Keeps a wrapping frame stamp and a stack of states that the context owns: PushState creates one,
 * PopState deletes the last, and the destructor deletes those left. The current context is a
 * separate global pointer, set through SetCurrent.
 */
#include "Quarnel/Core/RenderContext.h"

namespace Quarnel {

namespace {

const float kDefaultRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
CRenderContext* g_current = nullptr;

} // namespace

CRenderContext::CRenderState::CRenderState()
{
    for (int i = 0; i < 4; i++)
        m_rect[i] = kDefaultRect[i];
}

CRenderContext::~CRenderContext()
{
    for (CRenderState* state : m_states)
        delete state;
}

void CRenderContext::AdvanceFrame()
{
    m_frame++;
    // Wrapping goes back to 1, so it does not produce a stamp of 0.
    if (m_frame > kMaxStamp)
        m_frame = 1;
}

void CRenderContext::PushState()
{
    // The new state starts with a rect of four zeros; the rect below is not inherited.
    m_states.push_back(new CRenderState()); // owned by the stack until popped
}

void CRenderContext::PopState()
{
    if (m_states.empty())
        return;
    delete m_states.back();
    m_states.pop_back();
}

CRenderContext::CRenderState* CRenderContext::TopState() const
{
    return m_states.empty() ? nullptr : m_states.back();
}

void CRenderContext::SetTopStateRect(float x1, float y1, float x2, float y2)
{
    // With an empty stack the rect is dropped.
    if (CRenderState* state = TopState()) {
        state->m_rect[0] = x1;
        state->m_rect[1] = y1;
        state->m_rect[2] = x2;
        state->m_rect[3] = y2;
    }
}

CRenderContext* CRenderContext::Current()
{
    return g_current;
}

void CRenderContext::SetCurrent(CRenderContext* context)
{
    g_current = context;
}

} // namespace Quarnel
