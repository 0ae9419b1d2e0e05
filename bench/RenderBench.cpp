// Render services: picking one object among 300 with pixel hit tests, a cache hit of
// GetTexture (alone, and while a lowest-priority worker decodes other textures into the
// same cache, as the preloader does), the texture release that walks a cache of 2,000
// textures, on the process's kit (CPU copies; no window is opened), and loading the demo's
// start-up resource group.
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Render/PixelHitTest.h"
#include "Quarnel/Render/ResourceManager.h"
#include "Kit/hgeResourceManager.h"
#include "Platform/ThreadPriority.h"
#include "tools/ImageFiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string TempFolder()
{
    std::string folder = (std::filesystem::temp_directory_path() / "quarnel-bench-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return std::string();
    CGameLog::Instance().SetDescriptionSource([] { return CGameLog::SDescription{"BENCH", "Linux", "", "", "", ""}; });
    CGameLog::Instance().SetPath(folder + "/Log.html");
    return folder;
}

void WritePng(const std::string& path, int w, int h, uint32_t colour)
{
    std::ofstream(path, std::ios::binary) << ImageFiles::Png(w, h, std::vector<uint32_t>(size_t(w) * h, colour));
}

struct SObject
{
    Quarnel::SScreenPlacement placement;
    std::unique_ptr<hgeSprite> sprite;
    float z;
};

// 300 hidden objects of 40..120 pixels on the 1024x768 screen, rotated and scaled, half of
// each image transparent (a disc in a square); each query finds the highest z among the
// objects whose pixel under the point is opaque, as the play field does.
void BM_PickAmong300Objects(benchmark::State& state)
{
    HGE* hge = hgeCreate(HGE_VERSION);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<HTEXTURE> textures;
    std::vector<SObject> objects;
    for (int i = 0; i < 300; ++i) {
        int size = 40 + int(unit(random) * 80);
        HTEXTURE tex = hge->Texture_Create(size, size);
        DWORD* p = hge->Texture_Lock(tex, false);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float dx = x - size / 2.0f, dy = y - size / 2.0f;
                p[y * size + x] = dx * dx + dy * dy < size * size / 4.0f ? 0xFF808080 : 0x00000000;
            }
        hge->Texture_Unlock(tex);
        textures.push_back(tex);
        SObject o;
        o.sprite = std::make_unique<hgeSprite>(tex, 0.0f, 0.0f, float(size), float(size));
        o.sprite->SetHotSpot(size / 2.0f, size / 2.0f);
        if (i % 7 == 0)
            o.sprite->SetFlip(true, false);
        o.placement = {unit(random) * 1024, unit(random) * 768, unit(random) * 6.28f, 0.6f + unit(random),
                       0.6f + unit(random)};
        o.z = unit(random);
        objects.push_back(std::move(o));
    }
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < 1024; ++i)
        points.push_back({unit(random) * 1024, unit(random) * 768});
    size_t next = 0;
    long hits = 0;
    for (auto _ : state) {
        auto [x, y] = points[next++ & 1023];
        const SObject* best = nullptr;
        for (const SObject& o : objects)
            if ((!best || o.z > best->z) && Quarnel::IsEntityPixelHit(hge, o.placement, *o.sprite, x, y))
                best = &o;
        hits += best != nullptr;
        benchmark::DoNotOptimize(best);
    }
    state.counters["hit_ratio"] = double(hits) / double(state.iterations());
    objects.clear();
    for (HTEXTURE tex : textures)
        hge->Texture_Free(tex);
    hge->Release();
}
BENCHMARK(BM_PickAmong300Objects)->Unit(benchmark::kMicrosecond);

// A name already cached (a handle holds it): the lock, the lower-cased key, the hash
// lookup and a new handle.
void BM_GetTextureCacheHit(benchmark::State& state)
{
    std::string folder = TempFolder();
    WritePng(folder + "/Room.png", 64, 64, 0xFFFFFFFF);
    Quarnel::CResourceManager manager;
    // Another spelling than the file's: the key is lower-cased on every request.
    std::string name = folder + "/ROOM.PNG";
    Quarnel::CTextureHandle held = manager.GetTexture(name, false);
    for (auto _ : state) {
        Quarnel::CTextureHandle h = manager.GetTexture(name, false);
        benchmark::DoNotOptimize(h.Get());
    }
    held.Release();
    manager.Clear();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GetTextureCacheHit);

// The main thread's cache hit while the preloader's worker (lowest priority, as the game
// runs it) loads and purges a noisy 900x900 PNG over and over into the same cache.
// state.range(0): 1 with the worker decoding, 0 without. Each iteration is one request,
// timed on its own: the median, 99th percentile and longest in microseconds, and the
// number of decodes the worker finished meanwhile.
void BM_GetTextureCacheHitWhileDecoding(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const bool decoding = state.range(0) != 0;
    std::string folder = TempFolder();
    WritePng(folder + "/room.png", 64, 64, 0xFFFFFFFF);
    std::mt19937 random(5);
    std::vector<uint32_t> noise(900 * 900);
    for (uint32_t& p : noise)
        p = 0xFF000000u | (random() & 0x00FFFFFFu);
    const std::string big = folder + "/big.png";
    std::ofstream(big, std::ios::binary) << ImageFiles::Png(900, 900, noise);
    Quarnel::CResourceManager manager;
    const std::string name = folder + "/room.png";
    Quarnel::CTextureHandle held = manager.GetTexture(name, false);
    std::atomic<bool> stop{false};
    std::atomic<int> decodes{0};
    std::thread worker;
    if (decoding)
        worker = std::thread([&] {
            Platform::LowerCurrentThreadPriority();
            while (!stop.load()) {
                manager.GetTexture(big, true);
                manager.ReleaseTexture(big);
                decodes.fetch_add(1);
            }
        });
    std::vector<double> micros;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Quarnel::CTextureHandle h = manager.GetTexture(name, false);
        benchmark::DoNotOptimize(h.Get());
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    stop = true;
    if (worker.joinable())
        worker.join();
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, size_t(q * double(micros.size())))]; };
    if (!micros.empty()) {
        state.counters["median_us"] = at(0.50);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = micros.back();
    }
    state.counters["decodes"] = double(decodes.load());
    held.Release();
    manager.Clear();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GetTextureCacheHitWhileDecoding)
    ->ArgName("decoding")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5000000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// With 2,000 textures cached: the last handle of one more texture released (its load is
// not timed), and the walk of a release for a holder the cache no longer has.
void BM_FreeTextureWith2000Cached(benchmark::State& state)
{
    const bool cachedEntry = state.range(0) != 0;
    std::string folder = TempFolder();
    Quarnel::CResourceManager manager;
    for (int i = 0; i < 2000; ++i) {
        std::string path = folder + "/t" + std::to_string(i) + ".png";
        WritePng(path, 4, 4, 0xFFFFFFFF);
        manager.GetTexture(path, true);
    }
    std::string extra = folder + "/extra.png";
    WritePng(extra, 4, 4, 0xFFFFFFFF);
    Quarnel::CTextureHolder stranger(0);
    for (auto _ : state) {
        if (cachedEntry) {
            state.PauseTiming();
            Quarnel::CTextureHandle h = manager.GetTexture(extra, false);
            state.ResumeTiming();
            h.Release();
        } else {
            manager.FreeTexture(&stranger);
        }
    }
    state.counters["cached"] = double(manager.GetTextureCount());
    manager.Clear();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FreeTextureWith2000Cached)->ArgName("cached_entry")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The demo's resource script, parsed and its group 1 (texture, sprite, animation, font)
// loaded, then purged, as the engine's start-up and shutdown do.
void BM_LoadDemoResourceGroup(benchmark::State& state)
{
    TempFolder();
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd) || chdir(QUARNEL_SOURCE_DIR) != 0) {
        state.SkipWithError("no source folder");
        return;
    }
    for (auto _ : state) {
        hgeResourceManager resources("data\\Resource\\main.res");
        if (!resources.Precache(1))
            state.SkipWithError("group 1 did not load");
    }
    if (chdir(cwd) != 0)
        state.SkipWithError("cannot return to the working folder");
}
BENCHMARK(BM_LoadDemoResourceGroup)->Unit(benchmark::kMillisecond);

} // namespace
