#pragma once
// A scene entity that stands for one loaded ambient loop: scripts play, stop, pause, fade and
// set the volume of the track through it. It works on the track alone and never changes
// the audio manager's current piece. It is never drawn. The track is looked up once, by
// name, when the entity is made; without one (unknown or empty name, no audio device)
// every operation is silent and the getters give their defaults. Deleting the entity
// stops the track at once and leaves its fading off. Main thread only.

#include "Quarnel/Scene/Entity.h"

#include <string>

namespace PelfroFramework {
class CAmbientSoundTrack;
}

namespace Quarnel {

class CAmbientSoundEntity : public PelfroFramework::CEntity
{
public:
    explicit CAmbientSoundEntity(const std::string& trackName);
    ~CAmbientSoundEntity() override;

    // Repeats.
    void PlayAmbientSound(bool fade);
    // Drops any end callback; fades out or stops at once.
    void StopAmbientSound(bool fade);
    // Keeps the position; the next play resumes from there.
    void PauseAmbientSound();
    void SetVolume(float volume);
    void SetFadingRate(float rate);
    float GetFadingRate() const;
    bool IsFading() const;
    bool IsPlaying() const;

    const std::string& GetTrackName() const { return m_trackName; }
    PelfroFramework::CAmbientSoundTrack* GetTrack() const { return m_track; }

private:
    std::string m_trackName;
    PelfroFramework::CAmbientSoundTrack* m_track = nullptr; // the audio manager's
};

} // namespace Quarnel
