// Saving the players as a level does at every find: the current player's progress changes,
// then SavePlayers, with 4 and with 1,000 profiles of 20 found objects each.
// BM_FindSave is the main thread's time, what the find costs the frame; the writes of the
// find before are finished, untimed, as they are when a player finds the next object.
// BM_FindSaveToDisk adds the wait until the files are on disk: the whole work of a find.
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "src/Base/GameManager/GameManager.h"
#include "src/Base/GameManager/GameManagerHost.h"
#include "src/Base/ScriptModuleTable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class BenchGameHost : public IGameManagerHost
{
public:
    explicit BenchGameHost(std::string folder) : m_folder(std::move(folder)) {}
    std::string GetSaveFolder() override { return m_folder; }
    bool IsFullScreen() override { return false; }
    void SetFullScreen(bool, bool) override {}
    void SetCursorMode(int) override {}
    void SetMusicVolume(float) override {}
    void SetSoundVolume(float) override {}
    void WriteWindowedSetting(int) override {}

private:
    std::string m_folder;
};

// A save folder on the disk the temporary folder is on: the figure includes whatever
// flushing to disk the save does on the main thread.
struct SProfiles
{
    explicit SProfiles(int count)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quarnel-profiles-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            folder = pattern;
        InstallScriptModules(GetGameScriptModules());
        CGameLog::Instance().SetPath(folder + "/Log.html");
        host = std::make_unique<BenchGameHost>(folder + "/");
        manager = std::make_unique<CGameManager>(host.get());
        manager->SetUsersFile("data\\users.xml");
        manager->LoadPlayers();
        for (int i = 0; i < count; i++) {
            std::string name = "Player " + std::to_string(i);
            manager->AddPlayer(name);
            Quarnel::CGameState& state = manager->GetPlayer(name)->gameState;
            for (int found = 0; found < 20; found++)
                state.AddState("Found", "Object" + std::to_string(found), "DemoLevel");
        }
        manager->SelectPlayer("Player 0", true);
        manager->SavePlayers();
        manager->FinishSaving();
    }
    ~SProfiles()
    {
        manager.reset();
        ScriptHost::Instance().DoString("GM = nil");
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::string folder;
    std::unique_ptr<BenchGameHost> host;
    std::unique_ptr<CGameManager> manager;
};

void BM_FindSave(benchmark::State& s)
{
    SProfiles profiles(static_cast<int>(s.range(0)));
    Quarnel::CGameState& state = profiles.manager->GetCurrPlayer()->gameState;
    int find = 0;
    for (auto _ : s) {
        state.SetState("LastFound", std::to_string(find++), "DemoLevel");
        benchmark::DoNotOptimize(profiles.manager->SavePlayers());
        s.PauseTiming();
        profiles.manager->FinishSaving();
        s.ResumeTiming();
    }
}
BENCHMARK(BM_FindSave)->Arg(4)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_FindSaveToDisk(benchmark::State& s)
{
    SProfiles profiles(static_cast<int>(s.range(0)));
    Quarnel::CGameState& state = profiles.manager->GetCurrPlayer()->gameState;
    int find = 0;
    for (auto _ : s) {
        state.SetState("LastFound", std::to_string(find++), "DemoLevel");
        profiles.manager->SavePlayers();
        benchmark::DoNotOptimize(profiles.manager->FinishSaving());
    }
}
BENCHMARK(BM_FindSaveToDisk)->Arg(4)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
