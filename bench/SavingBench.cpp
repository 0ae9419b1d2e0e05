// Saving and loading game states and player files. Saves go through the atomic writer, so
// each includes a flush to disk (the figure that matters on a real machine); the
// serialize-only figure shows the share of our own code.
#include "Quarnel/Saving/GameState.h"
#include "Quarnel/Saving/Player.h"
#include "Quarnel/Saving/XMLDocument.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace Quarnel;

namespace {

class BenchFolder
{
public:
    BenchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quarnel-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~BenchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// 1,000 records: 10 tags of 100 states, one value each, names as the scripts write them.
void Fill(CGameState& state, int records)
{
    for (int i = 0; i < records; i++)
        state.AddState("Scene" + std::to_string(i % 100) + "_Object" + std::to_string(i), "found_" + std::to_string(i),
                       "Level" + std::to_string(i / 100));
}

void BM_GameStateSave1000(benchmark::State& s)
{
    BenchFolder folder;
    CGameState state;
    Fill(state, 1000);
    std::string path = folder / "state.xml";
    for (auto _ : s)
        benchmark::DoNotOptimize(state.Save(path));
}
BENCHMARK(BM_GameStateSave1000)->Unit(benchmark::kMicrosecond);

void BM_GameStateSerialize1000(benchmark::State& s)
{
    CGameState state;
    Fill(state, 1000);
    for (auto _ : s) {
        XMLDocument document("GameState");
        state.SaveToElement(*document.GetRootElement());
        benchmark::DoNotOptimize(document.GetFileText());
    }
}
BENCHMARK(BM_GameStateSerialize1000)->Unit(benchmark::kMicrosecond);

void BM_GameStateLoad1000(benchmark::State& s)
{
    BenchFolder folder;
    CGameState state;
    Fill(state, 1000);
    std::string path = folder / "state.xml";
    state.Save(path);
    CGameState loaded;
    for (auto _ : s)
        benchmark::DoNotOptimize(loaded.Load(path));
}
BENCHMARK(BM_GameStateLoad1000)->Unit(benchmark::kMicrosecond);

// Ten player files, each a game state of 100 records with the preferences.
void BM_SaveTenPlayerFiles(benchmark::State& s)
{
    BenchFolder folder;
    CGameState state;
    Fill(state, 100);
    PlayerPreferences preferences{0.5f, 0.8f, true, false};
    for (auto _ : s) {
        for (int player = 0; player < 10; player++) {
            XMLDocument document("Player");
            state.SaveToElement(*document.GetRootElement());
            WritePreferences(preferences, *document.GetRootElement());
            benchmark::DoNotOptimize(document.Save(folder / ("player" + std::to_string(player) + "_state.xml")));
        }
    }
}
BENCHMARK(BM_SaveTenPlayerFiles)->Unit(benchmark::kMillisecond);

} // namespace
