#pragma once
// The process-wide render context: the frame stamp that the render pass advances once per
// frame and that transform caches compare against (it cycles 1..1000 and is never 0 after
// the first frame), and a stack of render states. Main thread only.

#include <deque>

namespace Quarnel {

class CRenderContext
{
public:
    class CRenderState
    {
    public:
        CRenderState();
        virtual ~CRenderState() = default;
        float m_rect[4];
    };

    CRenderContext() = default;
    CRenderContext(const CRenderContext&) = delete;
    CRenderContext& operator=(const CRenderContext&) = delete;
    virtual ~CRenderContext();

    static const int kMaxStamp = 1000;

    // counter + 1, back to 1 above 1000.
    void AdvanceFrame();
    int GetFrame() const { return m_frame; }

    // A new state copied from the default rectangle (all zeros).
    void PushState();
    // Deletes the top state; nothing when the stack is empty.
    void PopState();
    // Null when the stack is empty.
    CRenderState* TopState() const;
    void SetTopStateRect(float x1, float y1, float x2, float y2);

    // The current context; null until the application makes one.
    static CRenderContext* Current();
    static void SetCurrent(CRenderContext* context);

private:
    int m_frame = 0;
    std::deque<CRenderState*> m_states; // owned
};

} // namespace Quarnel
