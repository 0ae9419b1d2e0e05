/*
 * Forwards script music commands to a single track that the audio manager owns. The constructor
 * looks the track up and keeps a plain pointer, which each operation tests before use. Play and
 * stop calls first store the fade choice on the track, then issue the command, so that choice
 * stays set on the track afterwards.
 */
#include "Quarnel/Audio/MusicEntity.h"

#include "Quarnel/Audio/AudioManager.h"
#include "Quarnel/Audio/Caller.h"
#include "Quarnel/Core/Engine.h"

namespace Quarnel {

CMusicEntity::CMusicEntity(const std::string& trackName) : m_trackName(trackName)
{
    // The engine or its audio manager may be absent; the entity is then still made, with a null
    // track.
    CAudioManager* audio = GetEngine() ? GetEngine()->GetAudioManager() : nullptr;
    if (audio && !trackName.empty())
        m_track = audio->FindMusicTrack(trackName);
    SetVisible(false);
}

CMusicEntity::~CMusicEntity()
{
    if (m_track) {
        // Fading goes off before Stop so that the track ends at once instead of fading out after
        // its entity is gone.
        m_track->SetFading(false);
        m_track->Stop();
    }
}

void CMusicEntity::PlayMusic(bool fade)
{
    if (!m_track)
        return;
    m_track->SetFading(fade);
    m_track->Play();
}

void CMusicEntity::PlayMusic(bool fade, const std::string& functionName)
{
    if (!m_track)
        return;
    m_track->SetFading(fade);
    m_track->Play(caller(functionName));
}

void CMusicEntity::PlayMusic(bool fade, const std::string& functionName, const luabind::object& object)
{
    if (!m_track)
        return;
    m_track->SetFading(fade);
    m_track->Play(caller(functionName, object));
}

void CMusicEntity::StopMusic(bool fade)
{
    if (!m_track)
        return;
    m_track->SetFading(fade);
    m_track->Stop();
}

void CMusicEntity::PauseMusic()
{
    if (m_track)
        m_track->Pause();
}

void CMusicEntity::SetVolume(float volume)
{
    if (m_track)
        m_track->SetVolume(volume);
}

void CMusicEntity::SetFadingRate(float rate)
{
    if (m_track)
        m_track->SetFadeRate(rate);
}

float CMusicEntity::GetFadingRate() const
{
    // Without a track the rate reads as 1.0.
    return m_track ? m_track->GetFadeRate() : 1.0f;
}

bool CMusicEntity::IsFading() const
{
    return m_track && m_track->IsFading();
}

bool CMusicEntity::IsPlaying() const
{
    return m_track && m_track->GetStream()->isPlaying();
}

} // namespace Quarnel
