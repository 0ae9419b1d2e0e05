/*
 * Carries out the game manager's requests on the process-wide engine. The engine is looked up anew
 * in each call and no pointer is kept, so the host can be made before the engine and holds nothing
 * stale. Window and cursor requests need the engine to be an application shell, volumes go to its
 * audio manager, and the windowed setting goes straight to the kit.
 */
#include "src/Base/GameManager/EngineGameManagerHost.h"

#include "Quarnel/Audio/AudioManager.h"
#include "Quarnel/Core/Application.h"
#include "Quarnel/Core/Engine.h"

namespace {

// The cast gives null both without an engine and for an engine of another kind, so callers test
// one pointer.
Quarnel::CApplication* Application()
{
    return dynamic_cast<Quarnel::CApplication*>(PelfroFramework::GetEngine());
}

CAudioManager* Audio()
{
    PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
    return engine ? engine->GetAudioManager() : nullptr;
}

} // namespace

std::string CEngineGameManagerHost::GetSaveFolder()
{
    PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
    return engine ? engine->GetSaveFolder() : std::string();
}

bool CEngineGameManagerHost::IsFullScreen()
{
    Quarnel::CApplication* application = Application();
    return application ? application->IsFullScreen() : true;
}

void CEngineGameManagerHost::SetFullScreen(bool fullScreen, bool silent)
{
    if (Quarnel::CApplication* application = Application())
        application->SetFullScreen(fullScreen, silent);
}

void CEngineGameManagerHost::SetCursorMode(int mode)
{
    if (Quarnel::CApplication* application = Application())
        application->SetCursorMode(mode);
}

void CEngineGameManagerHost::SetMusicVolume(float volume)
{
    if (CAudioManager* audio = Audio())
        audio->SetMusicVolume(volume);
}

void CEngineGameManagerHost::SetSoundVolume(float volume)
{
    if (CAudioManager* audio = Audio())
        audio->SetSoundVolume(volume);
}

void CEngineGameManagerHost::WriteWindowedSetting(int windowed)
{
    if (HGE* kit = PelfroFramework::GetEngineKit())
        kit->Ini_SetInt("SYSTEM", "Windowed", windowed);
}
