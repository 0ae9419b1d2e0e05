/*
 * Drives one sound track on behalf of a scene entity. Scripts set m_stopped and the scene's Stop
 * sets m_held; the frame update restarts a looping track only while both are clear. Looping works
 * by polling the stream, so a new round starts at the first update after the stream has ended.
 */
#include "Quarnel/Audio/SoundEntity.h"

#include "Quarnel/Audio/AudioManager.h"
#include "Quarnel/Core/Engine.h"

#include <algorithm>

namespace Quarnel {

CSoundEntity::CSoundEntity(const std::string& trackName) : m_trackName(trackName)
{
    CAudioManager* audio = GetEngine() ? GetEngine()->GetAudioManager() : nullptr;
    if (audio && !trackName.empty())
        m_track = audio->FindSoundTrack(trackName);
    SetVisible(false);
}

CSoundEntity::~CSoundEntity()
{
    if (m_track)
        m_track->Stop();
}

void CSoundEntity::Update(float)
{
    if (!m_track || m_held || m_stopped)
        return;
    if (m_loop && !m_track->GetStream()->isPlaying())
        m_track->Play(false);
}

void CSoundEntity::Stop()
{
    // The base paused flag stays clear, so the manager keeps updating the entity.
    if (m_track && m_track->GetStream()->isPlaying()) {
        m_track->GetStream()->stop();
        // Set only if the stream was really playing, so Go does not start an effect that had
        // already finished.
        m_held = true;
    }
}

void CSoundEntity::Go()
{
    if (m_held && !m_stopped) {
        if (m_track)
            m_track->Play(false);
        m_held = false;
    }
}

void CSoundEntity::PlaySound(bool loop)
{
    if (!m_track)
        return;
    // The entity does the looping itself, in its update.
    m_track->Play(false);
    m_stopped = false;
    m_loop = loop;
}

void CSoundEntity::StopSound()
{
    if (!m_track)
        return;
    m_track->Stop();
    // With fading on, the track plays on until its fade-out ends; this flag keeps Update from
    // restarting the loop afterwards.
    m_stopped = true;
}

void CSoundEntity::PauseSound()
{
    if (!m_track)
        return;
    m_track->Pause();
    m_stopped = true;
}

void CSoundEntity::SetVolume(float volume)
{
    if (!m_track || volume == m_volume)
        return;
    // A request of 2 is stored as 0.999; NaN becomes 0 and is then raised to 0.001.
    m_volume = PelfroFramework::CTrack::ClampVolume(volume, 0.001f, 0.999f);
    m_track->SetVolume(m_volume);
}

bool CSoundEntity::IsPlaying() const
{
    return m_track && m_track->GetStream()->isPlaying();
}

void CSoundEntity::SetFadingRate(float rate)
{
    if (m_track)
        m_track->SetFadeRate(rate);
}

float CSoundEntity::GetFadingRate() const
{
    return m_track ? m_track->GetFadeRate() : 1.0f;
}

void CSoundEntity::SetFading(bool fading)
{
    if (m_track)
        m_track->SetFading(fading);
}

bool CSoundEntity::IsFading() const
{
    return m_track && m_track->IsFading();
}

} // namespace Quarnel
