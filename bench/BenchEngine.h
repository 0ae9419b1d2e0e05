#pragma once
// Ground shared by the benchmarks: a kit whose drawing and textures go to a Graphics object
// on a device that draws nothing, put in place of the process's kit; and an engine started
// on that kit (fixed frame time, a mouse the benchmark places) in a temporary save folder.

#include "Kit/GL/Graphics.h"
#include "Kit/HelperKit.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/EngineManagers.h"
#include "Quarnel/Core/GameLog.h"
#include "bench/NullRenderDevice.h"
#include "tests/Kit/RecordingHge.h"

#include <filesystem>
#include <memory>
#include <string>

class BenchKit : public RecordingHge
{
public:
    bool System_Initiate() override { return true; }
    float Timer_GetDelta() override { return 1.0f / 60.0f; }
    void Gfx_RenderQuad(const hgeQuad* quad) override { gfx->Gfx_RenderQuad(quad); }
    void Input_GetMousePos(float* x, float* y) override
    {
        *x = mouseX;
        *y = mouseY;
    }
    float mouseX = 0, mouseY = 0;
};

struct SBenchGraphics
{
    // Textures named by file (a font's letters) are read from disk through the kit.
    Graphics gfx{FileServices()};
    BenchKit kit;

    SBenchGraphics()
    {
        GraphicsSettings settings;
        settings.screenWidth = 1024;
        settings.screenHeight = 768;
        gfx.InitiateWithDevice(std::make_unique<NullRenderDevice>(), settings);
        kit.gfx = &gfx;
        HelperKit::Substitute(&kit);
    }
    ~SBenchGraphics() { HelperKit::Substitute(nullptr); }

private:
    GraphicsServices FileServices()
    {
        GraphicsServices services;
        services.loadResource = [this](const char* name, DWORD* size) { return kit.Resource_Load(name, size); };
        services.freeResource = [this](void* data) { kit.Resource_Free(data); };
        return services;
    }
};

struct SBenchEngine : SBenchGraphics
{
    std::unique_ptr<PelfroFramework::CEngine> engine;
    std::filesystem::path folder;

    // The save folder is named after the benchmark, so programs running at once keep apart;
    // the managers are those of the layer the benchmark measures.
    SBenchEngine(const std::string& name, std::unique_ptr<PelfroFramework::CEngineManagers> managers)
    {
        s_kit = &kit;
        PelfroFramework::CEngine::SetKitFactory(&CreateKit);
        folder = std::filesystem::temp_directory_path() / ("quarnel-" + name);
        std::filesystem::create_directories(folder);
        CGameLog::Instance().SetDescriptionSource([] { return CGameLog::SDescription(); });
        engine.reset(new PelfroFramework::CEngine());
        engine->InstallManagers(std::move(managers));
        engine->SetSaveFolder(folder.string() + "/");
        engine->Startup();
    }
    ~SBenchEngine()
    {
        engine.reset();
        PelfroFramework::CEngine::SetKitFactory(nullptr);
        CGameLog::Instance().SetPath("");
        CGameLog::Instance().SetDescriptionSource({});
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

private:
    static HGE* CreateKit(int) { return s_kit; }
    static inline BenchKit* s_kit = nullptr;
};
