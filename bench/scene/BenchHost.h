#pragma once
// The game application as the host of a bench/scene runner: no frame limit and no vsync, a
// per-frame call before the game's update, and a measurement of frame times that starts
// when the host asks and ends the game through its normal exit path. Prints
// "frame_ms <mean>" and the spread of the measured frames on standard output, then where
// the measured frames' time went: the kit's frame and render calls are timed around, and
// the GL calls inside them by kind (FrameSplit.h).
#include "Kit/HGE.h"
#include "src/Base/GameApp/GameApp.h"

#include <chrono>
#include <cstdio>
#include <vector>

class CBenchHost : public GameApp
{
public:
    explicit CBenchHost(int measured);
    ~CBenchHost() override;

    bool Update(float elapsed) override;

protected:
    using Clock = std::chrono::steady_clock;
    static double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

    // Called every frame before the game's own update.
    virtual void BenchFrame(float elapsed) = 0;
    // Called as each frame of the kit's loop begins, before anything of the game runs in it.
    virtual void FrameBegins() {}
    // Called after the frame times and the split are printed, before the game ends.
    virtual void PrintFigures() {}
    // Whether the split adds up the pixels drawn (clipped areas: it slows the frame).
    virtual bool CountsPixels() const { return false; }
    // Where the draws of that measured frame (the first is 1) are listed (null: nowhere).
    virtual std::FILE* TraceOf(int /*frame*/) const { return nullptr; }

    // The frames after this one are measured.
    void BeginMeasure() { m_startPending = true; }
    bool IsMeasuring() const { return m_measuring; }
    int GetMeasured() const { return m_measured; }
    // Measured frames as the kit's callbacks saw them so far.
    int GetTimedFrames() const { return m_split.frames; }

private:
    struct SSplit
    {
        int frames = 0;
        double updateMs = 0, renderMs = 0, loopMs = 0;
        double cpuStartMs = 0;
        Clock::time_point lastRenderEnd;
    };

    void PrintFrameTimes() const;
    void PrintSplit() const;
    void WrapCallbacks();
    static bool TimedFrame();
    static bool TimedRender();

    static CBenchHost* s_host;
    static hgeCallback s_frameFunc;
    static hgeCallback s_renderFunc;

    int m_measured;
    bool m_startPending = false;
    bool m_measuring = false;
    bool m_wrapped = false;
    Clock::time_point m_last;
    std::vector<double> m_frameMs;
    SSplit m_split;
};
