// Scene figures for N entities in trees of depth 3-4 (70% sprites from one atlas, 20%
// playing animations, 10% plain group nodes), with 1% of the entities changing depth every
// frame so the render list is re-sorted each frame: time of the manager's update, of the
// sort, of the render submission (through the kit's batching onto a device that draws
// nothing), of a whole frame, and heap allocations per steady-state frame.
#include "Kit/GL/Graphics.h"
#include "Kit/HelperKit.h"
#include "Kit/hgeAnimation.h"
#include "Kit/hgeSprite.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Scene/AnimExEntity.h"
#include "Quarnel/Scene/EntityManager.h"
#include "Quarnel/Scene/SceneEngineManagers.h"
#include "Quarnel/Scene/SpriteExEntity.h"
#include "bench/NullRenderDevice.h"
#include "tests/Kit/RecordingHge.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <vector>

// Every heap allocation of the program is counted, so a frame's allocations can be read.
// GCC cannot see that the replaced new and delete match, and warns where they inline.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using PelfroFramework::CEntity;

// The kit of the engine: starts, keeps a fixed frame time and draws through Graphics.
class BenchKit : public RecordingHge
{
public:
    bool System_Initiate() override { return true; }
    float Timer_GetDelta() override { return 1.0f / 60.0f; }
    void Gfx_RenderQuad(const hgeQuad* quad) override { gfx->Gfx_RenderQuad(quad); }
};

BenchKit* g_kit = nullptr;

HGE* CreateBenchKit(int)
{
    return g_kit;
}

struct SScene
{
    Graphics gfx{GraphicsServices()};
    BenchKit kit;
    std::unique_ptr<PelfroFramework::CEngine> engine;
    std::vector<CEntity*> entities;
    std::filesystem::path folder;
    std::mt19937 random{12345};

    explicit SScene(int count)
    {
        GraphicsSettings settings;
        settings.screenWidth = 1024;
        settings.screenHeight = 768;
        gfx.InitiateWithDevice(std::make_unique<NullRenderDevice>(), settings);
        kit.gfx = &gfx;
        HelperKit::Substitute(&kit);
        g_kit = &kit;
        PelfroFramework::CEngine::SetKitFactory(&CreateBenchKit);
        folder = std::filesystem::temp_directory_path() / ("quarnel-scene-bench-" + std::to_string(count));
        std::filesystem::create_directories(folder);
        CGameLog::Instance().SetDescriptionSource([] { return CGameLog::SDescription(); });
        engine.reset(new PelfroFramework::CEngine());
        engine->InstallManagers(std::make_unique<Quarnel::CSceneEngineManagers>());
        engine->SetSaveFolder(folder.string() + "/");
        engine->Startup();
        Build(count);
        // Adopt everything and settle the first sort.
        Manager()->Update(0.0f);
        Manager()->SortRenderList();
    }

    ~SScene()
    {
        engine.reset();
        PelfroFramework::CEngine::SetKitFactory(nullptr);
        HelperKit::Substitute(nullptr);
        CGameLog::Instance().SetPath("");
        CGameLog::Instance().SetDescriptionSource({});
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    CEntityManager* Manager() const { return engine->GetEntityManager(); }

    void Build(int count)
    {
        HTEXTURE atlas = gfx.Texture_Create(1024, 1024);
        hgeAnimation strip(atlas, 8, 12.0f, 0, 512, 64, 64);
        strip.SetMode(HGEANIM_FWD | HGEANIM_LOOP);
        std::vector<std::pair<CEntity*, int>> tree; // node and depth of the current tree
        for (int i = 0; i < count; ++i) {
            int kind = i % 10; // 0: group node, 1-7: sprite, 8-9: animation
            CEntity* e;
            if (kind == 0 || i % 20 == 0) {
                e = new CEntity();
            } else if (kind <= 7) {
                auto* sprite = new Quarnel::CSpriteExEntity();
                int cell = i % 64;
                sprite->SetSprite(new hgeSprite(atlas, float(cell % 8) * 64, float(cell / 8) * 64, 64, 64), true);
                e = sprite;
            } else {
                auto* anim = new Quarnel::CAnimExEntity();
                anim->SetAnimationCopy(strip);
                anim->GetAnimation()->Play();
                e = anim;
            }
            Manager()->AddEntity(e);
            e->SetXY(float(random() % 1024), float(random() % 768));
            e->SetZ(float(random() % 100));
            e->SetAngle(float(random() % 628) * 0.01f);
            if (i % 20 == 0) {
                tree.clear();
                e->SetLayer(float(1 + (i / 20) % 4));
                tree.emplace_back(e, 0);
            } else {
                // A parent at depth 0-2, so trees are three or four levels deep.
                std::pair<CEntity*, int> parent;
                do
                    parent = tree[random() % tree.size()];
                while (parent.second > 2);
                e->AttachTo(parent.first);
                e->SetXY(float(random() % 64), float(random() % 64));
                tree.emplace_back(e, parent.second + 1);
            }
            entities.push_back(e);
        }
    }

    // 1% of the entities move in depth: the render list is re-sorted before the next draw.
    void Shuffle()
    {
        size_t moves = entities.size() / 100 + 1;
        for (size_t i = 0; i < moves; ++i)
            entities[random() % entities.size()]->SetZ(float(random() % 100));
    }

    void Draw()
    {
        gfx.Gfx_BeginScene(0);
        Manager()->Render();
        gfx.Gfx_EndScene();
    }
};

void BM_SceneUpdate(benchmark::State& state)
{
    SScene scene(int(state.range(0)));
    for (auto _ : state)
        scene.Manager()->Update(1.0f / 60.0f);
}

void BM_SceneSort(benchmark::State& state)
{
    SScene scene(int(state.range(0)));
    for (auto _ : state) {
        scene.Shuffle();
        scene.Manager()->SortRenderList();
    }
}

void BM_SceneRenderSubmission(benchmark::State& state)
{
    SScene scene(int(state.range(0)));
    for (auto _ : state)
        scene.Draw();
    state.counters["quads"] = double(scene.Manager()->GetRenderList().size());
}

// Update, re-sort and render submission of one frame, with the allocations it makes.
void BM_SceneFrame(benchmark::State& state)
{
    SScene scene(int(state.range(0)));
    for (int warm = 0; warm < 10; ++warm) {
        scene.Shuffle();
        scene.Manager()->Update(1.0f / 60.0f);
        scene.Draw();
    }
    long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        scene.Shuffle();
        scene.Manager()->Update(1.0f / 60.0f);
        scene.Draw();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(frames ? frames : 1);
}

BENCHMARK(BM_SceneUpdate)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneSort)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneRenderSubmission)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrame)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
