// The game application running bench/scene/Sprites.lua in place of the demo's menu, for
// run-scene: the script's global BenchFrame(elapsed) is called every frame, as a screen's
// update would be. Arguments: scene script, N, warm-up frames, measured frames. Prints
// "frame_ms <mean>" after the measured frames and ends through the normal exit path.
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/Entity.h"
#include "Quarnel/Scene/EntityManager.h"
#include "src/Base/GameApp/GameApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class CSceneHost : public GameApp
{
public:
    CSceneHost(int warm, int measured) : m_warm(warm), m_measured(measured)
    {
        // As fast as the device goes: no frame limit, no vsync.
        SetFrameRate(0);
    }

    int RunScene(const std::string& script, int sprites)
    {
        if (!Init())
            return 1;
        // A window of the logical size, as the other engine's: with no player yet the game
        // starts full screen, scaled onto the whole display.
        SetFullScreen(false, true);
        // The scene alone: what the demo's start made goes before the first frame. Made
        // during Init, it is still pending: the manager adopts it at its first update.
        CEntityManager* entities = GetEntityManager();
        for (const auto* list : {&entities->GetEntities(), &entities->GetPending()})
            for (PelfroFramework::CEntity* entity : *list)
                entity->Destroy();
        ScriptHost::Instance().SetGlobal("BENCH_N", sprites);
        if (!ScriptHost::Instance().DoFile(script))
            return 1;
        Quarnel::CApplication::Run();
        return 0;
    }

    bool Update(float elapsed) override
    {
        ScriptHost::Instance().ScriptCall<void>("BenchFrame", elapsed);
        bool result = GameApp::Update(elapsed);
        int frames = ++m_frames;
        if (frames == m_warm)
            m_start = Clock::now();
        else if (frames == m_warm + m_measured) {
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - m_start).count();
            std::printf("frame_ms %.3f\n", ms / m_measured);
            std::fflush(stdout);
            SetExit();
        }
        return result;
    }

private:
    using Clock = std::chrono::steady_clock;
    int m_warm;
    int m_measured;
    int m_frames = 0;
    Clock::time_point m_start;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s scene.lua N [warm-up frames] [measured frames]\n", argv[0]);
        return 2;
    }
    int warm = argc > 3 ? std::atoi(argv[3]) : 60;
    int measured = argc > 4 ? std::atoi(argv[4]) : 300;
    CSceneHost host(warm, measured);
    return host.RunScene(argv[1], std::atoi(argv[2]));
}
