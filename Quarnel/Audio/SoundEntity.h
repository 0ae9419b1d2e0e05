#pragma once
// A scene entity that stands for one loaded sound effect: scripts play, stop, pause, loop,
// fade and set the volume of the effect through it, and the scene's Stop and Go hold and
// resume it. It is never drawn. The effect is looked up once, by name, when the entity is
// made; without one (unknown or empty name, no audio device) every operation is silent
// and the getters give their defaults. The track belongs to the audio manager, which
// outlives every entity. Main thread only.

#include "Quarnel/Scene/Entity.h"

#include <string>

namespace PelfroFramework {
class CSoundTrack;
}

namespace Quarnel {

class CSoundEntity : public PelfroFramework::CEntity
{
public:
    explicit CSoundEntity(const std::string& trackName);
    // Stops the effect as StopSound does.
    ~CSoundEntity() override;

    // Replays the effect whenever it has ended by itself while looping, unless it is held
    // or stopped.
    void Update(float elapsed) override;
    // Holds a playing effect (the stream stops, its position kept); the entity is still
    // updated.
    void Stop() override;
    // Resumes a held effect unless a script stopped it meanwhile.
    void Go() override;

    void PlaySound(bool loop);
    void StopSound();
    void PauseSound();
    // Stored clamped to 0.001..0.999 and given to the track; the same value again does
    // nothing.
    void SetVolume(float volume);
    void SetCyclic(bool loop) { m_loop = loop; }
    bool IsPlaying() const;
    void SetFadingRate(float rate);
    float GetFadingRate() const;
    void SetFading(bool fading);
    bool IsFading() const;

    bool IsLooping() const { return m_loop; }
    bool IsHeld() const { return m_held; }
    bool IsStopped() const { return m_stopped; }
    float GetVolume() const { return m_volume; }
    const std::string& GetTrackName() const { return m_trackName; }
    PelfroFramework::CSoundTrack* GetTrack() const { return m_track; }

private:
    bool m_loop = false;
    bool m_held = false;
    bool m_stopped = true;
    float m_volume = 1.0f;
    std::string m_trackName;
    PelfroFramework::CSoundTrack* m_track = nullptr; // the audio manager's
};

} // namespace Quarnel
