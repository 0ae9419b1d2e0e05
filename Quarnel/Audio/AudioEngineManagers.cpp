#include "Quarnel/Audio/AudioEngineManagers.h"

#include "AudioDevice/AudioApi.h"
#include "Quarnel/Audio/AudioManager.h"
#include "Quarnel/Audio/MovieEntity.h"
#include "Quarnel/Audio/Track.h"
#include "Quarnel/Scene/EntityManager.h"

#include <vector>

namespace {

// Movies with a parent whose chain is not paused; those without a parent are left alone.
std::vector<PelfroFramework::CMovieEntity*> MoviesToFollowFocus(CEntityManager* manager)
{
    std::vector<PelfroFramework::CMovieEntity*> movies;
    for (PelfroFramework::CEntity* entity : manager->GetEntities()) {
        auto* movie = dynamic_cast<PelfroFramework::CMovieEntity*>(entity);
        if (movie && movie->GetParent() && !movie->GetParent()->IsPaused())
            movies.push_back(movie);
    }
    return movies;
}

} // namespace

namespace Quarnel {

CAudioManager* CAudioEngineManagers::CreateAudioManager()
{
    CAudioManager* manager = new CAudioManager(); // owned by the engine, which hands it back to DeleteAudioManager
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

void CAudioEngineManagers::StopMovies(CEntityManager* manager)
{
    for (PelfroFramework::CMovieEntity* movie : MoviesToFollowFocus(manager))
        movie->Stop();
}

void CAudioEngineManagers::GoMovies(CEntityManager* manager)
{
    for (PelfroFramework::CMovieEntity* movie : MoviesToFollowFocus(manager))
        movie->Go();
}

} // namespace Quarnel
