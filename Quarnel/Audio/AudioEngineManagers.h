#pragma once
// The engine's managers as far as the audio layer reaches: the scene layer's, and the
// audio manager on the system's output device. The game's application installs it on its
// engine (CEngine::InstallManagers) before Startup.

#include "Quarnel/Scene/SceneEngineManagers.h"

namespace Quarnel {

class CAudioEngineManagers : public CSceneEngineManagers
{
public:
    CAudioManager* CreateAudioManager() override;
    bool HasAudioDevice(CAudioManager* manager) override;
    void SetAudioVolumes(CAudioManager* manager, float sound, float music) override;
    void UpdateAudio(CAudioManager* manager, float elapsed) override;
    void PauseMusic(CAudioManager* manager) override;
    void ResumeMusic(CAudioManager* manager) override;
    void DeleteAudioManager(CAudioManager* manager) override;
    int LiveTrackCount() override;
};

} // namespace Quarnel
