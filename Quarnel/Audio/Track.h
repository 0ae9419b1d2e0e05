#pragma once
// One loaded sound of the audio manager: its name, its own volume, the fade state and the
// output stream it holds a reference on. The kinds (effect, music, ambient) decide what a
// frame's update does and which master volume applies. The manager owns every track;
// entities and the engine only point at them. Main thread only.
//
// The stream volume is volume x fade level x master, quantised down to hundredths, so a
// fade level at its floor (0.001) is silent whatever the volumes.

#include "AudioDevice/OutputStream.h"

#include <string>

class CAudioManager;

namespace PelfroFramework {

class CTrack
{
public:
    static constexpr float kMinFadeLevel = 0.001f;
    static constexpr float kMaxFadeLevel = 0.999f;
    static constexpr float kMinFadeRate = 0.01f;

    // Script values may be NaN, which every clamp lets through: a NaN volume is silence, a
    // NaN rate or speed the minimum.
    static float ClampVolume(float volume, float low, float high);
    static float AtLeast(float value, float minimum);

    // Takes its own reference on the stream; the duration is read from it once.
    CTrack(const std::string& name, audiere::OutputStream* stream, CAudioManager* owner, int sampleRate);
    virtual ~CTrack();
    CTrack(const CTrack&) = delete;
    CTrack& operator=(const CTrack&) = delete;

    virtual void Update(float dt) = 0;
    // Sets the stream volume from the track's volume, its fade level and its master volume.
    virtual void ApplyVolume() = 0;

    std::string GetName() const { return m_name; }
    void SetVolume(float volume);
    float GetVolume() const { return m_volume; }
    void SetFadeLevel(float level);
    float GetFadeLevel() const { return m_fadeLevel; }
    void SetFading(bool fading) { m_fading = fading; }
    bool IsFading() const { return m_fading; }
    void SetFadeRate(float rate);
    float GetFadeRate() const { return m_fadeRate; }
    bool IsFadingIn() const { return m_fadingIn; }
    bool IsFadingOut() const { return m_fadingOut; }
    bool IsPaused() const { return m_paused; }
    // Stops the stream and keeps its position; the next play resumes it.
    void Pause();

    audiere::OutputStreamPtr GetStream() const { return m_stream; }
    int GetSampleRate() const { return m_sampleRate; }
    float GetDuration() const { return m_duration; }
    float GetPositionSeconds() const;

    // Tracks alive in the process; the engine reports it when the manager is gone.
    static int GetLiveCount();

protected:
    // The stream volume for this master volume, quantised as described above.
    void SetStreamVolume(float master);
    // Moves the fade level one step of dt seconds; a fade-out that reaches the floor stops
    // and rewinds the stream. Ends with ApplyVolume.
    void FadeStep(float dt);
    // The frame's volume step: a fade step with fading on, otherwise ApplyVolume.
    void FadeStepOrApplyVolume(float dt);
    // With fading on, turns any fade-in into a fade-out and returns true; the stop then
    // happens when the fade reaches its floor.
    bool RequestFadeOut();
    // Stops the stream and rewinds it to its start.
    void StopAndRewind();
    // The play and fade steps effects, music and ambient sound share. repeat: call
    // setRepeat with this value just before the stream starts (music only).
    void StartPlaying(bool setRepeat, bool repeat);

    std::string m_name;
    float m_fadeLevel = kMaxFadeLevel;
    float m_volume = 1.0f;
    bool m_fading = false;
    float m_fadeRate = 1.0f;
    CAudioManager* m_owner;
    audiere::OutputStreamPtr m_stream;
    bool m_fadingIn = false;
    bool m_fadingOut = false;
    bool m_paused = false;
    int m_sampleRate;
    float m_duration = 0.0f;
};

} // namespace PelfroFramework
