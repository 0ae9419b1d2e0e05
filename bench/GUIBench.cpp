// GUI figures: the pixel overlap test of two opaque 256x256 frames (met early, rejected by
// the corner tests, and met only at the last texel of the walk), and one
// frame of mouse routing among 200 controls, with the mouse over a pile of 10 of them.
#include "bench/BenchEngine.h"

#include "Quarnel/Audio/AudioEngineManagers.h"
#include "Quarnel/GUI/GUIControl.h"
#include "Quarnel/GUI/GameObjectBase.h"
#include "Quarnel/GUI/GameObjectIntersect.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Scene/EntityManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

struct SWorld : SBenchEngine
{
    SWorld() : SBenchEngine("gui-bench", std::make_unique<Quarnel::CAudioEngineManagers>()) {}
    CEntityManager* Manager() const { return engine->GetEntityManager(); }

    // An opaque 256x256 frame over its own texture, hot spot at the centre.
    Quarnel::CGameObjectBase* OpaqueObject(float x, float y, float angle)
    {
        HTEXTURE texture = gfx.Texture_Create(256, 256);
        DWORD* texels = gfx.Texture_Lock(texture, false, 0, 0, 0, 0);
        std::fill(texels, texels + 256 * 256, 0xFFFFFFFFu);
        gfx.Texture_Unlock(texture);
        auto* animation = new Quarnel::CAnimation(Quarnel::CTextureHandle(), 1, 0, 0, 0, 0, 0); // owned by the object
        animation->SetTexture(texture);
        animation->SetTextureRect(0, 0, 256, 256);
        animation->SetHotSpot(128, 128);
        return new Quarnel::CGameObjectBase("o", animation, x, y, 0, angle, 1, 1); // owned by the entity manager
    }
};

void Intersect(benchmark::State& state, float bx, float by, float bAngle, bool expected)
{
    SWorld world;
    Quarnel::CGameObjectBase* a = world.OpaqueObject(0, 0, 0);
    Quarnel::CGameObjectBase* b = world.OpaqueObject(bx, by, bAngle);
    if (Quarnel::IsIntersect(*a, *b, 0) != expected)
        state.SkipWithError("unexpected result");
    for (auto _ : state)
        benchmark::DoNotOptimize(Quarnel::IsIntersect(*a, *b, 0));
}

void BM_IsIntersectOverlapping(benchmark::State& state)
{
    Intersect(state, 128, 0, 0, true);
}

void BM_IsIntersectRejectedByCorners(benchmark::State& state)
{
    Intersect(state, 600, 0, 0, false);
}

// b overlaps only a's last texel: the walk transforms every texel of a before it meets.
void BM_IsIntersectOverlapAtLastTexel(benchmark::State& state)
{
    Intersect(state, 255, 255, 0, true);
}

void BM_Routing200Controls(benchmark::State& state)
{
    SWorld world;
    std::vector<Quarnel::CGUIControl*> controls;
    for (int i = 0; i < 200; ++i) {
        auto* control = new Quarnel::CGUIControl(); // owned by the entity manager
        world.Manager()->AddEntity(control);
        control->SetRect(0, 0, 40, 30);
        // 190 on a grid, 10 piled up under the mouse on their own layers.
        if (i < 190)
            control->SetXY(float(30 + (i % 19) * 52), float(30 + (i / 19) * 60));
        else
            control->SetXY(500, 700);
        control->SetLayer(float(i % 5));
        control->SetZ(float(i % 7));
        controls.push_back(control);
    }
    world.Manager()->Update(0); // adopt
    world.kit.mouseX = 505;
    world.kit.mouseY = 705;
    for (auto _ : state)
        world.engine->OnFrame(); // the manager updates every control, each routing the mouse
    state.counters["controls"] = double(Quarnel::g_guiControls.size());
}

} // namespace

BENCHMARK(BM_IsIntersectOverlapping);
BENCHMARK(BM_IsIntersectRejectedByCorners);
BENCHMARK(BM_IsIntersectOverlapAtLastTexel);
BENCHMARK(BM_Routing200Controls);
