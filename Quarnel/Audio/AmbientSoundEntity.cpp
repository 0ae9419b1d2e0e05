/*
 * Forwards a scene entity's calls to one ambient track, which the constructor fetches from the
 * audio manager. The pointer is not looked up again, so the track has to outlive the entity. Play
 * and stop set the fade switch first, because it decides how the track starts and ends.
 */
#include "Quarnel/Audio/AmbientSoundEntity.h"

#include "Quarnel/Audio/AudioManager.h"
#include "Quarnel/Audio/Caller.h"
#include "Quarnel/Core/Engine.h"

namespace Quarnel {

CAmbientSoundEntity::CAmbientSoundEntity(const std::string& trackName) : m_trackName(trackName)
{
    CAudioManager* audio = GetEngine() ? GetEngine()->GetAudioManager() : nullptr;
    if (audio && !trackName.empty())
        m_track = audio->FindAmbientSoundTrack(trackName);
    SetVisible(false);
}

CAmbientSoundEntity::~CAmbientSoundEntity()
{
    // Fading goes off before Stop, so the track ends at once and no fade-out is left running after
    // the entity has gone.
    if (m_track) {
        m_track->SetFading(false);
        m_track->Stop();
    }
}

void CAmbientSoundEntity::PlayAmbientSound(bool fade)
{
    if (!m_track)
        return;
    m_track->SetFading(fade);
    m_track->Play();
}

void CAmbientSoundEntity::StopAmbientSound(bool fade)
{
    if (!m_track)
        return;
    m_track->SetFading(fade);
    m_track->Stop();
}

void CAmbientSoundEntity::PauseAmbientSound()
{
    if (m_track)
        m_track->Pause();
}

void CAmbientSoundEntity::SetVolume(float volume)
{
    if (m_track)
        m_track->SetVolume(volume);
}

void CAmbientSoundEntity::SetFadingRate(float rate)
{
    if (m_track)
        m_track->SetFadeRate(rate);
}

float CAmbientSoundEntity::GetFadingRate() const
{
    return m_track ? m_track->GetFadeRate() : 1.0f;
}

bool CAmbientSoundEntity::IsFading() const
{
    return m_track && m_track->IsFading();
}

bool CAmbientSoundEntity::IsPlaying() const
{
    return m_track && m_track->GetStream()->isPlaying();
}

} // namespace Quarnel
