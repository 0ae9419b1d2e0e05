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
    FadeStepOrApplyVolume(dt);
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
    if (RequestFadeOut())
        return;
    StopAndRewind();
    m_loop = false;
}

} // namespace PelfroFramework
