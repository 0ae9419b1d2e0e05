// The script's share of a sprite scene's frame: N sprite entities moved and turned from Lua
// each frame as bench/scene/Sprites.lua does (two bound calls a sprite), and the bound call
// alone, on an engine whose kit draws nothing.
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/Script/ScriptModules.h"
#include "Quarnel/Scene/EntityManager.h"
#include "Quarnel/Scene/SceneEngineManagers.h"
#include "Quarnel/Scene/SceneScriptModules.h"
#include "bench/BenchEngine.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct SScriptedScene : SBenchEngine
{
    explicit SScriptedScene(int count)
        : SBenchEngine("scene-script-bench-" + std::to_string(count), Managers())
    {
        ScriptHost& host = ScriptHost::Instance();
        host.SetGlobal("BENCH_N", count);
        host.DoString(R"(
            local N = BENCH_N
            sprites = {}
            for i = 1, N do
                local e = CreateSpriteEntity()
                e:SetLayer(1)
                sprites[i] = {e = e, x = (i * 37) % 1024, y = (i * 53) % 768, a = i * 0.01,
                              vx = 40 + i % 60, vy = 30 + i % 45, va = 0.5 + (i % 7) * 0.1}
            end
            function BenchFrame(dt)
                for i = 1, N do
                    local s = sprites[i]
                    s.x = (s.x + s.vx * dt) % 1024
                    s.y = (s.y + s.vy * dt) % 768
                    s.a = s.a + s.va * dt
                    s.e:SetXY(s.x, s.y)
                    s.e:SetAngle(s.a)
                end
            end
            function BenchCalls(n)
                local e = sprites[1].e
                for i = 1, n do e:SetAngle(i) end
            end
            function BenchLuaOnly(dt)
                for i = 1, N do
                    local s = sprites[i]
                    s.x = (s.x + s.vx * dt) % 1024
                    s.y = (s.y + s.vy * dt) % 768
                    s.a = s.a + s.va * dt
                end
            end)");
        engine->GetEntityManager()->Update(0.0f);
    }
    ~SScriptedScene() { ScriptHost::Instance().DoString("sprites = nil collectgarbage()"); }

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
    SScriptedScene scene(int(state.range(0)));
    for (auto _ : state)
        ScriptHost::Instance().ScriptCall<void>("BenchFrame", 1.0f / 60.0f);
}
BENCHMARK(BM_SpriteScriptStep)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same Lua arithmetic without the bound calls.
void BM_SpriteScriptLuaOnly(benchmark::State& state)
{
    SScriptedScene scene(int(state.range(0)));
    for (auto _ : state)
        ScriptHost::Instance().ScriptCall<void>("BenchLuaOnly", 1.0f / 60.0f);
}
BENCHMARK(BM_SpriteScriptLuaOnly)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One bound entity call from Lua ("SetAngle"), among N live entities.
void BM_EntityBoundCall(benchmark::State& state)
{
    SScriptedScene scene(int(state.range(0)));
    constexpr int kCalls = 1000;
    for (auto _ : state)
        ScriptHost::Instance().ScriptCall<void>("BenchCalls", kCalls);
    state.counters["per_call"] = benchmark::Counter(double(state.iterations()) * kCalls,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EntityBoundCall)->Arg(500)->Arg(10000);

} // namespace
