// Scene figures for N entities in trees of depth 3-4 (70% sprites from one atlas, 20%
// playing animations, 10% plain group nodes), with 1% of the entities changing depth every
// frame so the render list is re-sorted each frame: time of the manager's update, of the
// sort, of the render submission (through the kit's batching onto a device that draws
// nothing), of a whole frame, and heap allocations per steady-state frame.
#include "Kit/hgeAnimation.h"
#include "Kit/hgeSprite.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/RenderContext.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Scene/AnimExEntity.h"
#include "Quarnel/Scene/AnimationEffectorEx.h"
#include "Quarnel/Scene/CompositionSequence.h"
#include "Quarnel/Scene/EntityManager.h"
#include "Quarnel/Scene/SceneEngineManagers.h"
#include "Quarnel/Scene/SpriteExEntity.h"
#include "bench/BenchEngine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <string>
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

struct SScene : SBenchEngine
{
    std::vector<CEntity*> entities;
    std::mt19937 random{12345};

    explicit SScene(int count)
        : SBenchEngine("scene-bench-" + std::to_string(count), std::make_unique<Quarnel::CSceneEngineManagers>())
    {
        Build(count);
        // Adopt everything and settle the first sort.
        Manager()->Update(0.0f);
        Manager()->SortRenderList();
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

// Sequences on one screen entity; each element's effector runs x, y, angle, opacity and
// scale over the sequence's two seconds, so every transform is rebuilt every frame.
struct SCompositions : SBenchEngine
{
    Quarnel::CRenderContext context;
    Quarnel::CRenderContext* previous;

    SCompositions(int sequences, int elements)
        : SBenchEngine("composition-bench", std::make_unique<Quarnel::CSceneEngineManagers>())
    {
        previous = Quarnel::CRenderContext::Current();
        Quarnel::CRenderContext::SetCurrent(&context);
        HTEXTURE texture = gfx.Texture_Create(64, 64);
        auto* screen = new CEntity();
        Manager()->AddEntity(screen);
        for (int s = 0; s < sequences; ++s) {
            auto* sequence = new Quarnel::CCompositionSequence();
            sequence->SetXY(float(s % 10) * 100, float(s / 10) * 75);
            sequence->SetDuration(2.0f);
            sequence->SetCyclic(true);
            sequence->AttachTo(screen);
            for (int e = 0; e < elements; ++e) {
                // A handle without a manager: the holder goes with the last handle.
                Quarnel::CTextureHandle handle(nullptr, new Quarnel::CTextureHolder(texture), nullptr);
                auto* element = new Quarnel::CCompositionElement(new Quarnel::CAnimation(handle, 1, 0, 0, 0, 64, 64));
                element->SetHotSpot(32, 32);
                Quarnel::CAnimationEffectorEx* effector = element->GetEffector();
                const float phase = float(e) * 0.05f;
                effector->SetKey(PelfroFramework::kKeyX, 0, 0);
                effector->SetKey(PelfroFramework::kKeyX, 1 + phase, 80);
                effector->SetKey(PelfroFramework::kKeyY, 0, float(e));
                effector->SetKey(PelfroFramework::kKeyY, 2, float(e) + 40);
                effector->SetKey(PelfroFramework::kKeyAngle, 0, 0);
                effector->SetKey(PelfroFramework::kKeyAngle, 2, 6.28f);
                effector->SetKey(PelfroFramework::kKeyOpacity, 0, 1);
                effector->SetKey(PelfroFramework::kKeyOpacity, 2, 0.2f);
                effector->SetKey(PelfroFramework::kKeyScale, 0, 0.5f);
                effector->SetKey(PelfroFramework::kKeyScale, 2, 1.5f);
                sequence->AddElement(element);
                element->AttachTo(sequence);
            }
            sequence->Play();
        }
        for (int warm = 0; warm < 10; ++warm)
            Frame();
    }

    ~SCompositions()
    {
        engine.reset(); // the sequences go while the render context is still current
        Quarnel::CRenderContext::SetCurrent(previous);
    }

    CEntityManager* Manager() const { return engine->GetEntityManager(); }
    void Update() { Manager()->Update(1.0f / 60.0f); }
    void Render()
    {
        context.AdvanceFrame();
        gfx.Gfx_BeginScene(0);
        Manager()->Render();
        gfx.Gfx_EndScene();
    }
    void Frame()
    {
        Update();
        Render();
    }
};

void BM_CompositionUpdate(benchmark::State& state)
{
    SCompositions scene(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        scene.Update();
}

// Each frame's drawing after an update that moved every element (the update is not timed).
void BM_CompositionRenderSubmission(benchmark::State& state)
{
    SCompositions scene(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        scene.Update();
        state.ResumeTiming();
        scene.Render();
    }
    state.counters["quads"] = double(state.range(0) * state.range(1));
}

void BM_CompositionFrame(benchmark::State& state)
{
    SCompositions scene(int(state.range(0)), int(state.range(1)));
    long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        scene.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(frames ? frames : 1);
}

BENCHMARK(BM_CompositionUpdate)->Args({100, 20})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompositionRenderSubmission)->Args({100, 20})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompositionFrame)->Args({100, 20})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneUpdate)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneSort)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneRenderSubmission)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrame)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
