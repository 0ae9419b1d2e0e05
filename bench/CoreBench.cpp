// Cost of one game-log row against the size of the log: the row writer reads only the
// file's tail, so rows per second must stay the same with 1 or 5 kept runs and with
// short or long earlier runs.
#include "Quarnel/Core/GameLog.h"

#include <benchmark/benchmark.h>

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

} // namespace
