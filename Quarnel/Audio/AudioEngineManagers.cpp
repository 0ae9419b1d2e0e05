/*
 * Lets the engine drive the audio manager through hooks: one creates it, others pass on frame
 * time, volumes and music pauses, and the last deletes it. The hooks forward to the manager they
 * are given and keep no state of their own.
 */
#include "Quarnel/Audio/AudioEngineManagers.h"

#include "AudioDevice/AudioApi.h"
#include "Quarnel/Audio/AudioManager.h"
#include "Quarnel/Audio/Track.h"

namespace Quarnel {

CAudioManager* CAudioEngineManagers::CreateAudioManager()
{
    CAudioManager* manager = new CAudioManager(); // owned by the engine, which hands it back to DeleteAudioManager
    // A failed open leaves the manager with a null device, so creation still succeeds and the game
    // runs silently.
    manager->SetDevice(audiere::OpenDevice(nullptr, "global=false"));
    return manager;
}

bool CAudioEngineManagers::HasAudioDevice(CAudioManager* manager)
{
    return manager->HasDevice();
}

void CAudioEngineManagers::SetAudioVolumes(CAudioManager* manager, float sound, float music)
{
    manager->SetSoundVolume(sound);
    manager->SetMusicVolume(music);
}

void CAudioEngineManagers::UpdateAudio(CAudioManager* manager, float elapsed)
{
    manager->Update(elapsed);
}

void CAudioEngineManagers::PauseMusic(CAudioManager* manager)
{
    manager->PauseCurrentMusic();
}

void CAudioEngineManagers::ResumeMusic(CAudioManager* manager)
{
    manager->ResumeCurrentMusic();
}

void CAudioEngineManagers::DeleteAudioManager(CAudioManager* manager)
{
    delete manager;
}

int CAudioEngineManagers::LiveTrackCount()
{
    return PelfroFramework::CTrack::GetLiveCount();
}

} // namespace Quarnel
