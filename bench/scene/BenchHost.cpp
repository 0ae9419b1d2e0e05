/*
 * Runs the game without a frame limit, measures a set number of frames, prints the figures and
 * then asks the game to exit. The first Update puts timing wrappers around the kit's frame and
 * render callbacks, and later calls go through TimedFrame and TimedRender. A measurement starts
 * and ends inside Update, which switches CFrameSplit's counting on and off with it. The wrappers
 * are static functions and reach the object through s_host, so one host can be timed at a time.
 */
#include "bench/scene/BenchHost.h"

#include "bench/scene/FrameSplit.h"

#include <algorithm>
#include <numeric>
#include <time.h>

namespace {

double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Both parts become milliseconds: 2 s and 500,000,000 ns give 2000 + 500 = 2500.
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace

CBenchHost* CBenchHost::s_host = nullptr;
hgeCallback CBenchHost::s_frameFunc = nullptr;
hgeCallback CBenchHost::s_renderFunc = nullptr;

CBenchHost::CBenchHost(int measured) : m_measured(measured)
{
    // As fast as the device goes: no frame limit, no vsync.
    SetFrameRate(0);
    s_host = this;
}

CBenchHost::~CBenchHost()
{
    // The kit may still hold the wrappers; with no host they only pass the call on.
    s_host = nullptr;
}

bool CBenchHost::Update(float elapsed)
{
    WrapCallbacks();
    BenchFrame(elapsed);
    bool result = GameApp::Update(elapsed);
    Clock::time_point now = Clock::now();
    if (m_measuring) {
        // A frame lasts from the end of one Update's game work to the end of the next, so the
        // printing below is in no frame time.
        m_frameMs.push_back(Ms(now - m_last));
        if (int(m_frameMs.size()) >= m_measured) {
            m_measuring = false;
            CFrameSplit::SetCounting(false);
            PrintFrameTimes();
            PrintSplit();
            PrintFigures();
            std::fflush(stdout);
            SetExit();
        }
    } else if (m_startPending) {
        // The frame that starts the measurement is not itself measured; it only sets m_last for
        // the first one. A count of 0 never starts measuring, so the game runs on.
        m_startPending = false;
        m_measuring = m_measured > 0;
        m_frameMs.clear();
        m_split = SSplit();
        m_split.cpuStartMs = ProcessCpuMs();
        CFrameSplit::SetScreen(int(GetWidth()), int(GetHeight()));
        CFrameSplit::SetPixelCounting(CountsPixels());
        CFrameSplit::SetCounting(m_measuring);
    }
    m_last = now;
    return result;
}

void CBenchHost::WrapCallbacks()
{
    // Wrapping twice would save the wrappers as the originals, and they would then call themselves
    // without end.
    if (m_wrapped)
        return;
    m_wrapped = true;
    HGE* kit = GetKit();
    s_frameFunc = kit->System_GetState(HGE_FRAMEFUNC);
    s_renderFunc = kit->System_GetState(HGE_RENDERFUNC);
    kit->System_SetState(HGE_FRAMEFUNC, &TimedFrame);
    kit->System_SetState(HGE_RENDERFUNC, &TimedRender);
}

bool CBenchHost::TimedFrame()
{
    CBenchHost* host = s_host;
    if (host)
        host->FrameBegins();
    Clock::time_point start = Clock::now();
    bool counted = host && host->m_measuring;
    // The gap since the last measured render is the kit's own loop, FrameBegins included. Before
    // the first such render there is no end time to subtract.
    if (counted && host->m_split.lastRenderEnd != Clock::time_point())
        host->m_split.loopMs += Ms(start - host->m_split.lastRenderEnd);
    bool result = s_frameFunc();
    // The call may have ended the measurement and printed the split, so the flag is read again.
    if (counted && host->m_measuring) {
        host->m_split.updateMs += Ms(Clock::now() - start);
        ++host->m_split.frames;
    }
    return result;
}

bool CBenchHost::TimedRender()
{
    CBenchHost* host = s_host;
    bool counted = host && host->m_measuring;
    if (counted)
        CFrameSplit::SetTrace(host->TraceOf(host->m_split.frames));
    Clock::time_point start = Clock::now();
    bool result = s_renderFunc();
    Clock::time_point end = Clock::now();
    // Draws made outside the render callback are not listed.
    CFrameSplit::SetTrace(nullptr);
    if (counted) {
        host->m_split.renderMs += Ms(end - start);
        host->m_split.lastRenderEnd = end;
    }
    return result;
}

void CBenchHost::PrintFrameTimes() const
{
    std::vector<double> sorted = m_frameMs;
    // Sorted order lets a rank be an index: with 10 frames, 0.5 picks index 5 and 0.99 picks index
    // 9, the slowest.
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank.
    auto rank = [&](double p) { return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))]; };
    double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / double(sorted.size());
    std::printf("frame_ms %.3f\n", mean);
    std::printf("frame_median_ms %.3f\nframe_p90_ms %.3f\nframe_p99_ms %.3f\nframe_max_ms %.3f\n", rank(0.5),
                rank(0.9), rank(0.99), sorted.back());
}

void CBenchHost::PrintSplit() const
{
    // With one measured frame the count is still 0 here, so 1 keeps the divisions valid.
    const double n = std::max(1, m_split.frames);
    // Every thread's: the rasteriser's threads work while the main thread waits.
    std::printf("cpu_ms %.3f\n", (ProcessCpuMs() - m_split.cpuStartMs) / n);
    const SFrameCounters& c = CFrameSplit::Counters();
    double gl = c.drawMs + c.uploadMs + c.textureMs + c.clearMs + c.waitMs + c.presentMs + c.swapMs;
    std::printf("split_update_ms %.3f\n", m_split.updateMs / n);
    // What remains of the render time after the GL and swap calls is the kit's and the game's own
    // work.
    std::printf("split_submit_ms %.3f\n", (m_split.renderMs - gl) / n);
    std::printf("split_gl_draw_ms %.3f\n", (c.drawMs + c.uploadMs) / n);
    std::printf("split_gl_texture_ms %.3f\n", c.textureMs / n);
    std::printf("split_gl_clear_ms %.3f\n", c.clearMs / n);
    std::printf("split_wait_ms %.3f\n", c.waitMs / n);
    std::printf("split_present_ms %.3f\n", c.presentMs / n);
    std::printf("split_swap_ms %.3f\n", c.swapMs / n);
    std::printf("split_loop_ms %.3f\n", m_split.loopMs / n);
    std::printf("draws %.1f\nprimitives %.1f\ntexture_uploads %.2f\n", c.draws / n, c.primitives / n,
                c.textureUploads / n);
    if (CountsPixels())
        std::printf("pixels %.0f\nblended_pixels %.0f\ncleared_pixels %.0f\n", c.pixels / n, c.blendedPixels / n,
                    c.clearedPixels / n);
}
