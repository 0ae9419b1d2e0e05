// Frame times while the texture preloader loads: a simulated frame (the preloader's Update
// and one millisecond of game work) runs at 60 simulated frames per second, so the worker
// loads one 512x512 PNG every 18 frames into the resource manager's cache on the process's
// kit (CPU copies; no window). Each iteration is one frame; the median, 95th and 99th
// percentile frame times are reported in microseconds, without the worker and with it.
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Render/ResourceManager.h"
#include "Quarnel/Render/ResourcePreloadManager.h"
#include "tools/ImageFiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFiles = 24;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// A temporary folder that goes with everything in it at exit.
struct SBenchFolder
{
    SBenchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quarnel-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~SBenchFolder()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

// Noisy images, so each decode does real work; written once.
const std::vector<std::string>& ImageFiles512()
{
    static const SBenchFolder benchFolder;
    static const std::vector<std::string> files = [] {
        std::vector<std::string> paths;
        const std::string& folder = benchFolder.path;
        if (folder.empty())
            return paths;
        CGameLog::Instance().SetDescriptionSource(
            [] { return CGameLog::SDescription{"BENCH", "Linux", "", "", "", ""}; });
        CGameLog::Instance().SetPath(folder + "/Log.html");
        std::mt19937 random(11);
        for (int i = 0; i < kFiles; ++i) {
            std::vector<uint32_t> pixels(512 * 512);
            for (uint32_t& p : pixels)
                p = 0xFF000000u | (random() & 0x00FFFFFFu);
            std::string path = folder + "/tex" + std::to_string(i) + ".png";
            std::ofstream(path, std::ios::binary) << ImageFiles::Png(512, 512, pixels);
            paths.push_back(path);
        }
        return paths;
    }();
    return files;
}

void GameWork()
{
    const Clock::time_point end = Clock::now() + std::chrono::microseconds(1000);
    while (Clock::now() < end) {
    }
}

void ReportPercentiles(benchmark::State& state, std::vector<double>& micros)
{
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, size_t(q * double(micros.size())))]; };
    state.counters["median_us"] = at(0.50);
    state.counters["p95_us"] = at(0.95);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

// state.range(0): 1 with the worker loading, 0 with nothing to load.
void BM_FrameWhilePreloading(benchmark::State& state)
{
    const bool loading = state.range(0) != 0;
    const std::vector<std::string>& files = ImageFiles512();
    Quarnel::CResourcePreloadManager::SServices services = Quarnel::CResourcePreloadManager::DefaultServices();
    services.frameRate = [] { return 60u; };
    services.processorCount = 2;
    Quarnel::CResourcePreloadManager preloader(services);
    preloader.SetFPSBufferSize(0);
    int generation = 0;
    auto announce = [&] {
        if (!loading)
            return;
        preloader.PreloadTextures("scene" + std::to_string(generation++), files);
        preloader.RequestPreload();
        preloader.SetThreadResourceLoadDelay(0.0f);
    };
    announce();
    std::vector<double> micros;
    int frame = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        preloader.Update(kFrameSeconds);
        GameWork();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        // After every file had its turn: the next screen, whose change purges the old group.
        if (++frame % (kFiles * 19) == 0) {
            state.PauseTiming();
            for (int i = 0; i < 5; ++i)
                preloader.OnScreenChanged();
            announce();
            state.ResumeTiming();
        }
    }
    preloader.Shutdown();
    for (int i = 0; i < 5; ++i)
        preloader.OnScreenChanged();
    state.counters["cached"] = double(Quarnel::CResourceManager::Instance()->GetTextureCount());
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_FrameWhilePreloading)->Arg(0)->Arg(1)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
