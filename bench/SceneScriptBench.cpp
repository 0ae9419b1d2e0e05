// The script's share of the sprite scene's frame: bench/scene/Sprites.lua's per-frame step
// for N sprite entities (two bound calls a sprite), the same without the bound calls, and
// one bound call alone, on an engine whose kit draws nothing.
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/Script/ScriptModules.h"
#include "Quarnel/Scene/EntityManager.h"
#include "Quarnel/Scene/SceneEngineManagers.h"
#include "Quarnel/Scene/SceneScriptModules.h"
#include "bench/BenchEngine.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct SScriptedScene : SBenchEngine
{
    // The scene is run-scene's own script; the Lua-only variant is the same script without
    // its bound calls (the lines that reach the sprites' entities, "s.e:").
    SScriptedScene(int count, bool boundCalls)
        : SBenchEngine("scene-script-bench-" + std::to_string(count), Managers())
    {
        // The script names its texture relative to the game's folder.
        std::filesystem::current_path(QUARNEL_SOURCE_DIR);
        std::ifstream file("bench/scene/Sprites.lua");
        std::string script, line;
        while (std::getline(file, line))
            if (boundCalls || line.find("s.e:") == std::string::npos)
                script += line + "\n";
        ScriptHost& host = ScriptHost::Instance();
        host.SetGlobal("BENCH_N", count);
        host.DoString(script);
        host.DoString("function BenchCalls(n) local e = CreateSpriteEntity() for i = 1, n do e:SetAngle(i) end end");
        engine->GetEntityManager()->Update(0.0f);
    }
    ~SScriptedScene() { ScriptHost::Instance().DoString("BenchFrame, BenchCalls = nil, nil collectgarbage()"); }

    static std::unique_ptr<PelfroFramework::CEngineManagers> Managers()
    {
        // Kept: the host reads the table when it starts.
        static const std::vector<SScriptModule> modules = [] {
            std::vector<SScriptModule> table = GetCoreScriptModules();
            table.push_back(EntityScriptModule());
            table.push_back(SpriteExEntityScriptModule());
            return table;
        }();
        InstallScriptModules(modules);
        return std::make_unique<Quarnel::CSceneEngineManagers>();
    }
};

// The whole script step of a frame.
void BM_SpriteScriptStep(benchmark::State& state)
{
    SScriptedScene scene(int(state.range(0)), true);
    for (auto _ : state)
        ScriptHost::Instance().ScriptCall<void>("BenchFrame", 1.0f / 60.0f);
}
BENCHMARK(BM_SpriteScriptStep)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same Lua arithmetic without the bound calls.
void BM_SpriteScriptLuaOnly(benchmark::State& state)
{
    SScriptedScene scene(int(state.range(0)), false);
    for (auto _ : state)
        ScriptHost::Instance().ScriptCall<void>("BenchFrame", 1.0f / 60.0f);
}
BENCHMARK(BM_SpriteScriptLuaOnly)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One bound entity call from Lua ("SetAngle"), among N live entities.
void BM_EntityBoundCall(benchmark::State& state)
{
    SScriptedScene scene(int(state.range(0)), true);
    constexpr int kCalls = 1000;
    for (auto _ : state)
        ScriptHost::Instance().ScriptCall<void>("BenchCalls", kCalls);
    state.counters["per_call"] = benchmark::Counter(double(state.iterations()) * kCalls,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EntityBoundCall)->Arg(500)->Arg(10000);

} // namespace
