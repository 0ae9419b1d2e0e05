#include "Quarnel/Audio/MusicTrack.h"

#include "Quarnel/Audio/AudioManager.h"
#include "Quarnel/Core/GameLog.h"

#include <exception>
#include <utility>

namespace PelfroFramework {

CMusicTrack::CMusicTrack(const std::string& name, audiere::OutputStream* stream, CAudioManager* owner, int sampleRate)
    : CTrack(name, stream, owner, sampleRate)
{
    m_fading = true;
    m_fadeLevel = kMaxFadeLevel;
}

void CMusicTrack::Update(float dt)
{
    if (m_endCallback)
        CheckEnd();
    else if (!m_stream || !m_stream->isPlaying() || m_paused)
        return;
    FadeStepOrApplyVolume(dt);
}

void CMusicTrack::ApplyVolume()
{
    SetStreamVolume(m_owner->GetMusicVolume());
}

void CMusicTrack::Play()
{
    Play(EndCallback());
}

void CMusicTrack::Play(EndCallback callback)
{
    m_endCallback = std::move(callback);
    StartPlaying(true, !m_endCallback);
    m_paused = false;
}

void CMusicTrack::Replay()
{
    EndCallback callback = m_endCallback;
    Play(std::move(callback));
}

void CMusicTrack::Stop()
{
    m_endCallback = nullptr;
    if (RequestFadeOut())
        return;
    StopAndRewind();
}

void CMusicTrack::CheckEnd()
{
    if (!m_endCallback || !m_stream)
        return;
    // A stream that stopped by itself has reached its end whatever the fade setting: with
    // fading on, a frame that came too late for the last fade window would otherwise never
    // see the end (the stream rewinds itself), and the music chain would stop there.
    bool stoppedByItself = !m_stream->isPlaying() && !m_paused;
    bool end = stoppedByItself;
    if (m_fading && !end) {
        float remaining = m_duration - GetPositionSeconds();
        end = remaining < m_owner->GetFadeSpeed() * m_fadeRate;
    }
    if (!end)
        return;
    if (stoppedByItself)
        m_stream->reset();
    EndCallback callback = std::move(m_endCallback);
    m_endCallback = nullptr;
    // A failing callback must not take the frame's audio update with it.
    try {
        callback();
    } catch (const std::exception& failure) {
        CGameLog::Error("End-of-music callback failed: {}", {failure.what()});
    } catch (...) {
        CGameLog::Error("End-of-music callback failed");
    }
}

} // namespace PelfroFramework
