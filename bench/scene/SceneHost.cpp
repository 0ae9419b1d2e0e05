// The game application running bench/scene/Sprites.lua in place of the demo's menu, for
// run-scene: the script's global BenchFrame(elapsed) is called every frame, as a screen's
// update would be. Arguments: scene script, N, warm-up frames, measured frames. Prints
// "frame_ms <mean>" and the split after the measured frames, with the script's share of the
// update, and ends through the normal exit path.
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/Entity.h"
#include "Quarnel/Scene/EntityManager.h"
#include "bench/scene/BenchHost.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class CSceneHost : public CBenchHost
{
public:
    CSceneHost(int warm, int measured) : CBenchHost(measured), m_warm(warm) {}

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

protected:
    void BenchFrame(float elapsed) override
    {
        Clock::time_point start = Clock::now();
        ScriptHost::Instance().ScriptCall<void>("BenchFrame", elapsed);
        if (IsMeasuring())
            m_scriptMs += Ms(Clock::now() - start);
        if (++m_frames == m_warm)
            BeginMeasure();
    }

    void PrintFigures() override { std::printf("split_script_ms %.3f\n", m_scriptMs / GetMeasured()); }

private:
    int m_warm;
    int m_frames = 0;
    double m_scriptMs = 0;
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
