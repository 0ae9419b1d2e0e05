#include "bench/scene/BenchHost.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

CBenchHost::CBenchHost(int measured) : m_measured(measured)
{
    // As fast as the device goes: no frame limit, no vsync.
    SetFrameRate(0);
}

bool CBenchHost::Update(float elapsed)
{
    BenchFrame(elapsed);
    bool result = GameApp::Update(elapsed);
    Clock::time_point now = Clock::now();
    if (m_measuring) {
        m_frameMs.push_back(std::chrono::duration<double, std::milli>(now - m_last).count());
        if (int(m_frameMs.size()) >= m_measured) {
            m_measuring = false;
            PrintFrameTimes();
            PrintFigures();
            std::fflush(stdout);
            SetExit();
        }
    } else if (m_startPending) {
        m_startPending = false;
        m_measuring = m_measured > 0;
        m_frameMs.clear();
    }
    m_last = now;
    return result;
}

void CBenchHost::PrintFrameTimes() const
{
    std::vector<double> sorted = m_frameMs;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank.
    auto rank = [&](double p) { return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))]; };
    double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / double(sorted.size());
    std::printf("frame_ms %.3f\n", mean);
    std::printf("frame_median_ms %.3f\nframe_p90_ms %.3f\nframe_p99_ms %.3f\nframe_max_ms %.3f\n", rank(0.5),
                rank(0.9), rank(0.99), sorted.back());
}
