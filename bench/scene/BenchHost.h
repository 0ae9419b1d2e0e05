#pragma once
// The game application as the host of a bench/scene runner: no frame limit and no vsync, a
// per-frame call before the game's update, and a measurement of frame times that starts
// when the host asks and ends the game through its normal exit path. Prints
// "frame_ms <mean>" and the spread of the measured frames on standard output.
#include "src/Base/GameApp/GameApp.h"

#include <chrono>
#include <vector>

class CBenchHost : public GameApp
{
public:
    explicit CBenchHost(int measured);

    bool Update(float elapsed) override;

protected:
    using Clock = std::chrono::steady_clock;

    // Called every frame before the game's own update.
    virtual void BenchFrame(float elapsed) = 0;
    // Called after the frame times are printed, before the game ends.
    virtual void PrintFigures() {}

    // The frames after this one are measured.
    void BeginMeasure() { m_startPending = true; }
    bool IsMeasuring() const { return m_measuring; }
    int GetMeasured() const { return m_measured; }

private:
    void PrintFrameTimes() const;

    int m_measured;
    bool m_startPending = false;
    bool m_measuring = false;
    Clock::time_point m_last;
    std::vector<double> m_frameMs;
};
