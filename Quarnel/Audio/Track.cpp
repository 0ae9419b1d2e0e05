/*
 * Holds the playing, pausing and fading steps that the kinds of track share. StartPlaying and
 * RequestFadeOut set the fade direction, and FadeStep then moves the level frame by frame. The
 * level reaches the stream through the virtual ApplyVolume, which supplies the master volume to
 * SetStreamVolume.
 */
#include "Quarnel/Audio/Track.h"

#include "Quarnel/Audio/AudioManager.h"

#include <algorithm>
#include <cmath>

namespace PelfroFramework {

namespace {

int g_liveTracks = 0;

} // namespace

CTrack::CTrack(const std::string& name, audiere::OutputStream* stream, CAudioManager* owner, int sampleRate)
    : m_name(name), m_owner(owner), m_stream(stream), m_sampleRate(sampleRate)
{
    // Without a stream or a sample rate the duration stays 0, which also avoids a division by
    // zero. A length of 88200 at 44100 per second gives 2 seconds.
    if (m_stream && m_sampleRate > 0)
        m_duration = static_cast<float>(m_stream->getLength()) / static_cast<float>(m_sampleRate);
    ++g_liveTracks;
}

CTrack::~CTrack()
{
    --g_liveTracks;
}

int CTrack::GetLiveCount()
{
    return g_liveTracks;
}

float CTrack::ClampVolume(float volume, float low, float high)
{
    return std::clamp(std::isnan(volume) ? 0.0f : volume, low, high);
}

float CTrack::AtLeast(float value, float minimum)
{
    return std::isnan(value) ? minimum : std::max(value, minimum);
}

void CTrack::SetVolume(float volume)
{
    m_volume = ClampVolume(volume, 0.0f, 1.0f);
}

void CTrack::SetFadeLevel(float level)
{
    m_fadeLevel = std::clamp(level, kMinFadeLevel, kMaxFadeLevel);
}

void CTrack::SetFadeRate(float rate)
{
    // The floor keeps the rate above zero; at a rate of 0 a fade-out would never reach its end and
    // the stream would never stop.
    m_fadeRate = AtLeast(rate, kMinFadeRate);
}

float CTrack::GetPositionSeconds() const
{
    if (!m_stream || m_sampleRate <= 0)
        return 0.0f;
    return static_cast<float>(m_stream->getPosition()) / static_cast<float>(m_sampleRate);
}

void CTrack::SetStreamVolume(float master)
{
    if (!m_stream)
        return;
    // Single-precision throughout, then floored to hundredths: 1 x 0.999 x 0.8 gives 0.79.
    float percent = m_volume * m_fadeLevel * master * 100.0f;
    m_stream->setVolume(static_cast<float>(std::floor(percent) / 100.0f));
}

void CTrack::FadeStep(float dt)
{
    // With a fade speed of 2, a rate of 1 and frames of 0.016 s the step is 0.032, so a whole fade
    // takes 32 frames.
    float step = m_owner->GetFadeSpeed() * m_fadeRate * dt;
    if (m_fadingIn) {
        if (m_fadeLevel < kMaxFadeLevel)
            SetFadeLevel(std::min(m_fadeLevel + step, kMaxFadeLevel));
        if (m_fadeLevel >= kMaxFadeLevel)
            m_fadingIn = false;
    }
    if (m_fadingOut) {
        if (m_fadeLevel > kMinFadeLevel)
            SetFadeLevel(std::max(m_fadeLevel - step, kMinFadeLevel));
        if (m_fadeLevel <= kMinFadeLevel) {
            StopAndRewind();
            m_fadingOut = false;
        }
    }
    ApplyVolume();
}

void CTrack::FadeStepOrApplyVolume(float dt)
{
    if (m_fading)
        FadeStep(dt);
    else
        ApplyVolume();
}

bool CTrack::RequestFadeOut()
{
    if (!m_fading)
        return false;
    // The level is left alone, so a stop in the middle of a fade-in goes down from there.
    m_fadingIn = false;
    m_fadingOut = true;
    return true;
}

void CTrack::StopAndRewind()
{
    if (m_stream) {
        m_stream->stop();
        m_stream->reset();
    }
}

void CTrack::Pause()
{
    if (m_paused)
        return;
    m_paused = true;
    if (m_stream)
        m_stream->stop();
}

void CTrack::StartPlaying(bool setRepeat, bool repeat)
{
    // m_paused is only read here and the callers clear it afterwards. Cleared earlier, a resume
    // would look like a fresh start and fade in from the floor.
    if (!m_paused) {
        m_fadingIn = true;
        m_fadingOut = false;
    }
    if (!m_stream)
        return;
    if (m_fading) {
        // A fade-in already under way goes on from the present level.
        if (m_stream->isPlaying())
            return;
        // A paused track resumes where it was, at the level it had.
        if (!m_paused) {
            SetFadeLevel(kMinFadeLevel);
            // Applied before the stream starts, so that no sound comes out at the previous volume.
            ApplyVolume();
            if (setRepeat)
                m_stream->setRepeat(repeat);
        }
        m_stream->play();
        return;
    }
    ApplyVolume();
    if (setRepeat)
        m_stream->setRepeat(repeat);
    m_stream->play();
}

} // namespace PelfroFramework
