// Script utility figures: ExplodeString and SplitAfterDelimiters over a 100 KB text of
// sentences, and ParseToolsDirectory over a folder of 1,000 files, first and cached.
#include "Quarnel/Core/ScriptUtilityFunctions.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// Words of 1 to 10 letters, sentences of 4 to 20 words ended by ".", "!", "?" or "...".
std::string Text(size_t size)
{
    std::mt19937 random(7);
    const char* const ends[] = {".", "!", "?", "..."};
    std::string text;
    while (text.size() < size) {
        int words = 4 + int(random() % 17);
        for (int w = 0; w < words; ++w) {
            int letters = 1 + int(random() % 10);
            for (int l = 0; l < letters; ++l)
                text += char('a' + random() % 26);
            text += w + 1 < words ? " " : ends[random() % 4];
        }
        text += ' ';
    }
    return text;
}

void BM_ExplodeString100KB(benchmark::State& state)
{
    const std::string text = Text(100 * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(Quarnel::ExplodeString(" .!?", text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_SplitAfterDelimiters100KB(benchmark::State& state)
{
    const std::string text = Text(100 * 1024);
    const std::vector<std::string> delimiters = {". ", "! ", "? ", "... "};
    for (auto _ : state)
        benchmark::DoNotOptimize(Quarnel::SplitAfterDelimiters(text, delimiters));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// 100 tool folders of 10 files each (an inventory and a window icon among them).
std::string MakeToolsFolder(const std::string& name)
{
    std::filesystem::path root = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(root);
    for (int t = 0; t < 100; ++t) {
        std::filesystem::path tool = root / ("Tool" + std::to_string(t));
        std::filesystem::create_directories(tool);
        const char* const files[] = {"InvIcon.png", "WndIcon.png", "EmptyIcon.png", "a.txt", "b.txt",
                                     "c.png",       "d.png",       "e.png",         "f.png", "g.png"};
        for (const char* file : files)
            std::fclose(std::fopen((tool / file).c_str(), "wb"));
    }
    return root.string();
}

void BM_ParseToolsDirectoryFirst(benchmark::State& state)
{
    int round = 0;
    const std::string base = MakeToolsFolder("quarnel-tools-bench");
    for (auto _ : state) {
        // A new spelling of the folder each time, so the cache never holds it.
        std::string folder = base + std::string(size_t(++round), '/');
        benchmark::DoNotOptimize(Quarnel::ParseToolsDirectory(folder));
    }
}

void BM_ParseToolsDirectoryCached(benchmark::State& state)
{
    const std::string folder = MakeToolsFolder("quarnel-tools-bench-cached");
    Quarnel::ParseToolsDirectory(folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(Quarnel::ParseToolsDirectory(folder));
}

BENCHMARK(BM_ExplodeString100KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitAfterDelimiters100KB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseToolsDirectoryFirst)->Iterations(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseToolsDirectoryCached)->Unit(benchmark::kNanosecond);

} // namespace
