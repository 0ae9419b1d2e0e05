// Cost of one game-log row against the size of the log: the row writer reads only the
// file's tail, so rows per second must stay the same with 1 or 5 kept runs and with
// short or long earlier runs. And the cost of a start's header against the size of the old
// page: only its last runs are read, so a page of hundreds of megabytes left by another
// program costs a start no more than one of a few.
#include "Platform/FileRead.h"
#include "Quarnel/Core/GameLog.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A log holding `runs` earlier runs of `rowsPerRun` rows each, then this run's header.
std::string MakeLog(int runs, int rowsPerRun)
{
    std::string folder = (std::filesystem::temp_directory_path() / "quarnel-bench-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return std::string();
    CGameLog& log = CGameLog::Instance();
    log.SetDescriptionSource([] {
        CGameLog::SDescription d;
        d.computerName = "BENCH";
        d.os = "Linux";
        return d;
    });
    std::string path = folder + "/Log.html";
    log.SetPath(path);
    const std::string text(80, 'r');
    for (int run = 0; run < runs; run++) {
        log.WriteSessionHeader();
        for (int i = 0; i < rowsPerRun; i++)
            CGameLog::Info(text);
    }
    log.WriteSessionHeader();
    return folder;
}

void BM_WriteRow(benchmark::State& state)
{
    const int runs = static_cast<int>(state.range(0));
    const int rowsPerRun = static_cast<int>(state.range(1));
    std::string folder = MakeLog(runs, rowsPerRun);
    if (folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    state.counters["file_kb"] = static_cast<double>(std::filesystem::file_size(folder + "/Log.html")) / 1024.0;
    const std::string text = "Texture loaded: data/Textures/background_01.png (1024x768)";
    for (auto _ : state)
        CGameLog::Info(text);
    state.counters["rows_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    CGameLog::Instance().SetPath("");
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_WriteRow)
    ->ArgNames({"kept_runs", "rows_per_run"})
    ->Args({1, 100})
    ->Args({5, 100})
    ->Args({1, 5000})
    ->Args({5, 5000})
    ->Unit(benchmark::kMicrosecond);

// The start's header over an old page of `mb` megabytes: foreign lines, then five runs.
void BM_SessionHeaderOverLongPage(benchmark::State& state)
{
    std::string folder = MakeLog(0, 0);
    if (folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string path = folder + "/Log.html";
    // Five runs of distinct rows (repeated ones would fold into one).
    for (int run = 0; run < 5; run++) {
        CGameLog::Instance().WriteSessionHeader();
        for (int i = 0; i < 2000; i++)
            CGameLog::Info("Texture loaded: data/Textures/background_" + std::to_string(i) + ".png");
    }
    std::string runs;
    Platform::ReadWholeFile(path, runs);
    const std::string line = std::string(199, 'f') + "\n";
    std::string page = CGameLog::PageHead();
    const size_t foreign = static_cast<size_t>(state.range(0)) << 20;
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(page.data(), 1, page.size(), file);
        for (size_t written = 0; written < foreign; written += line.size())
            std::fwrite(line.data(), 1, line.size(), file);
        std::fwrite(runs.data() + page.size(), 1, runs.size() - page.size(), file);
        std::fclose(file);
    }
    const std::string original = path + ".original";
    std::filesystem::copy_file(path, original);
    state.counters["page_mb"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(original, path, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        CGameLog::Instance().WriteSessionHeader();
    }
    state.counters["kept_mb"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    CGameLog::Instance().SetPath("");
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_SessionHeaderOverLongPage)->ArgName("foreign_mb")->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
