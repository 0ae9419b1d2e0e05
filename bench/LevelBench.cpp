// Level figures: picking the object under the mouse among 300 game objects of a play field,
// and one whole level frame (the entity manager's update with the play field's mouse pass
// and Lua callbacks, then the render submission) over the same scene.
#include "bench/BenchEngine.h"

#include "Quarnel/Audio/AudioEngineManagers.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/GameObjectBase.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Scene/EntityManager.h"
#include "src/Base/ScriptModuleTable.h"
#include "src/Screens/Level/LevelScreen.h"
#include "src/Screens/Level/PlayField/PlayField.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace {

const char kSideScreens[] = R"(
function CPanel(name, screen) local o = {} function o:FillTaskList() end function o:OnUpdate(dt) end
    function o:OnObjectMouseDown(obj) end return o end
function CInventory(name, screen) local o = {} function o:OnUpdate(dt) end function o:OnObjectMouseDown(obj) end
    return o end
)";
const char kLevel[] = R"(
function CLevel(name)
    local o = {}
    function o:OnMouseMove(lx, ly, x, y) end
    function o:OnObjectMouseEnter(obj) end
    function o:OnObjectMouseLeave(obj) end
    function o:OnUpdateCursorOverObject(obj) end
    function o:OnUpdate(dt) end
    function o:OnDestroy() end
    return o
end
)";

// Builds the play field scene in the engine's temporary folder. The base class has started the
// engine by the time this constructor runs, and the script files must be on disk before the level
// that names them is made.
struct SLevelWorld : SBenchEngine
{
    SLevelWorld() : SBenchEngine("level-bench", std::make_unique<Quarnel::CAudioEngineManagers>())
    {
        InstallScriptModules(GetGameScriptModules());
        // Kept for the destructor, since the relative script paths below need the save folder as
        // working directory.
        oldCwd = std::filesystem::current_path();
        std::filesystem::create_directories(folder / "data/Scripts/Screens");
        std::filesystem::current_path(folder);
        // The stream is a temporary, so the file is closed at the end of the statement, before the
        // level is created.
        std::ofstream("data/Scripts/Screens/Panel.lua") << kSideScreens;
        // Empty because Panel.lua already defines CInventory along with CPanel.
        std::ofstream("data/Scripts/Screens/Inventory.lua") << "";
        std::ofstream("level.lua") << kLevel;
        level = new CLevelScreen("CLevel", "level.lua"); // owned by the entity manager
        field = level->GetPlayField();
        // 300 opaque 64x64 frames over the screen, on 10 depths, with transparent corners.
        HTEXTURE texture = gfx.Texture_Create(64, 64);
        DWORD* texels = gfx.Texture_Lock(texture, false, 0, 0, 0, 0);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                texels[y * 64 + x] = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 32 * 32 ? 0xFFFFFFFFu : 0;
        gfx.Texture_Unlock(texture);
        for (int i = 0; i < 300; ++i) {
            auto* animation = new Quarnel::CAnimation(Quarnel::CTextureHandle(), 1, 0, 0, 0, 0, 0);
            animation->SetTexture(texture);
            animation->SetTextureRect(0, 0, 64, 64);
            animation->SetHotSpot(32, 32);
            // The multipliers scatter the objects in a repeatable way: i = 100 lands at (780, 280)
            // on depth 0. Each depth gets 30 objects, all on the one texture.
            field->CreateObject("o" + std::to_string(i), animation, float(20 + (i * 37) % 980),
                                float(20 + (i * 53) % 720), float(i % 10), 0, 1, 1);
        }
        engine->GetEntityManager()->Update(0); // adopt
    }
    // Runs before the base destructor, so the process has left the save folder by the time it is
    // removed.
    ~SLevelWorld() { std::filesystem::current_path(oldCwd); }

    std::filesystem::path oldCwd;
    CLevelScreen* level = nullptr;
    CPlayField* field = nullptr;
};

void BM_Pick300Objects(benchmark::State& state)
{
    SLevelWorld world;
    int step = 0;
    for (auto _ : state) {
        // 131 shares no factor with 1024, nor 71 with 768, so the point visits every column and
        // every row before repeating, after 3072 steps; step 8 looks at (24, 568).
        const float x = float((step * 131) % 1024), y = float((step * 71) % 768);
        ++step;
        benchmark::DoNotOptimize(world.field->FindObjectByPos(x, y));
    }
}

void BM_LevelFrame300Objects(benchmark::State& state)
{
    SLevelWorld world;
    int step = 0;
    for (auto _ : state) {
        // The kit reports this position through Input_GetMousePos; it jumps every frame, so the
        // object under the mouse keeps changing.
        world.kit.mouseX = float((step * 131) % 1024);
        world.kit.mouseY = float((step * 71) % 768);
        ++step;
        world.engine->OnFrame();
        world.engine->OnRender();
    }
}

} // namespace

BENCHMARK(BM_Pick300Objects);
BENCHMARK(BM_LevelFrame300Objects);
