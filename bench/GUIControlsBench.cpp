// GUI figures: the text entity's pagination of a 20,000-character text into a 600 x 400
// box with the demo font, and one frame (the manager's update with the mouse moving over
// the controls, then the render submission onto a device that draws nothing) of a menu of
// 30 captioned buttons and a list box of 500 rows.
#include "Kit/GL/Graphics.h"
#include "Kit/HelperKit.h"
#include "Kit/hgeSprite.h"
#include "Quarnel/Audio/AudioEngineManagers.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/GUI/ButtonEntity.h"
#include "Quarnel/GUI/GUIResources.h"
#include "Quarnel/GUI/ListboxEntityEx.h"
#include "Quarnel/GUI/TextEntity.h"
#include "Quarnel/Render/ResourceManager.h"
#include "Quarnel/Scene/EntityManager.h"
#include "bench/BenchEngine.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

const std::string kFont = std::string(QUARNEL_SOURCE_DIR) + "/data/Fonts/DemoFont.fnt";

// An engine on a kit that draws nothing, with a font cache of its own for the controls.
struct SGUIScene : SBenchEngine
{
    std::unique_ptr<Quarnel::CResourceManager> resources = std::make_unique<Quarnel::CResourceManager>();

    SGUIScene() : SBenchEngine("gui-controls-bench", std::make_unique<Quarnel::CAudioEngineManagers>())
    {
        Quarnel::SetGUIResourceManager(resources.get());
    }
    ~SGUIScene()
    {
        // The controls hold fonts of the cache: they go first.
        engine.reset();
        Quarnel::SetGUIResourceManager(nullptr);
    }
    CEntityManager* Manager() const { return engine->GetEntityManager(); }
};

// Sentences of 4 to 20 words of 1 to 10 letters, ended by ".", "!", "?" or "...".
std::string MakeText(size_t length)
{
    static const char* const kEnds[] = {".", "!", "?", "..."};
    std::mt19937 random(7);
    std::string text;
    while (text.size() < length) {
        const int words = 4 + int(random() % 17);
        for (int w = 0; w < words; ++w) {
            if (w > 0)
                text += ' ';
            const int letters = 1 + int(random() % 10);
            for (int l = 0; l < letters; ++l)
                text += char('a' + random() % 26);
        }
        text += kEnds[random() % 4];
        text += ' ';
    }
    text.resize(length);
    return text;
}

void BM_ExplodeText20000Into600x400(benchmark::State& state)
{
    SGUIScene scene;
    Quarnel::CTextEntity text("pages");
    text.SetFont(kFont);
    if (!text.GetFont()) {
        state.SkipWithError("the demo font cannot be read");
        return;
    }
    const std::string source = MakeText(20000);
    size_t pages = 0;
    for (auto _ : state) {
        std::vector<std::string> result = text.ExplodeText(source, 600, 400);
        pages = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["pages"] = double(pages);
}

void BM_MenuFrame30ButtonsAnd500Rows(benchmark::State& state)
{
    SGUIScene scene;
    HTEXTURE texture = scene.gfx.Texture_Create(200, 40);
    hgeSprite up(texture, 0, 0, 200, 40), over(texture, 0, 0, 200, 40), down(texture, 0, 0, 200, 40);
    up.SetHotSpot(100, 20);
    over.SetHotSpot(100, 20);
    down.SetHotSpot(100, 20);
    PelfroFramework::CButtonListener listener;
    for (int i = 0; i < 30; ++i) {
        auto* button = new Quarnel::CButtonEntity(&up, &over, &down, "b" + std::to_string(i), &listener);
        button->SetRect(0, 0, 200, 40);
        button->SetXY(float(120 + (i % 3) * 220), float(40 + (i / 3) * 50));
        button->UseRectTestpointOnly(true);
        button->GetCaption()->SetFont(kFont);
        button->SetTitle("Button " + std::to_string(i));
    }
    auto* list = new Quarnel::CListboxEntityEx("list", nullptr); // owned by the entity manager
    scene.Manager()->AddEntity(list);
    list->SetXY(880, 384);
    list->SetRectSize(240, 700);
    list->SetFont(kFont);
    list->SetLineHeight(24);
    for (int i = 0; i < 500; ++i)
        list->AddItem("Player " + std::to_string(i), i);
    list->SetSelectedPos(3);
    scene.Manager()->Update(0.0f);
    scene.Manager()->SortRenderList();
    float x = 0.0f;
    for (auto _ : state) {
        x = x >= 1024.0f ? 0.0f : x + 7.0f;
        scene.engine->SetMousePosition(x, 260.0f);
        scene.Manager()->Update(1.0f / 60.0f);
        scene.gfx.Gfx_BeginScene(0);
        scene.Manager()->Render();
        scene.gfx.Gfx_EndScene();
    }
    state.counters["shownRows"] = double(list->GetShownLineCount());
}

} // namespace

BENCHMARK(BM_ExplodeText20000Into600x400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrame30ButtonsAnd500Rows)->Unit(benchmark::kMicrosecond);
