#include "Quarnel/Audio/SoundTrack.h"

#include "Quarnel/Audio/AudioManager.h"

namespace PelfroFramework {

void CSoundTrack::Update(float dt)
{
    if (m_paused)
        return;
    if (m_loop) {
        // No fade step while looping: the loop restarts at the level the play sets.
        if (m_stream && !m_stream->isPlaying())
            Play(true);
        ApplyVolume();
        return;
    }
    if (m_fading)
        FadeStep(dt);
    else
        ApplyVolume();
}

void CSoundTrack::ApplyVolume()
{
    SetStreamVolume(m_owner->GetSoundVolume());
}

void CSoundTrack::Play(bool loop)
{
    StartPlaying(false, false);
    m_loop = loop;
    m_paused = false;
}

void CSoundTrack::Stop()
{
    if (m_fading) {
        m_fadingIn = false;
        m_fadingOut = true;
        return;
    }
    if (m_stream) {
        m_stream->stop();
        m_stream->reset();
    }
    m_loop = false;
}

void CSoundTrack::Pause()
{
    if (m_paused)
        return;
    m_paused = true;
    if (m_stream)
        m_stream->stop();
}

} // namespace PelfroFramework
