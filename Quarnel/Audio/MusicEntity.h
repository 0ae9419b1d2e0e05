#pragma once
// A scene entity that stands for one loaded music piece: scripts play, stop, pause, fade and
// set the volume of the track through it. It works on the track alone and never changes
// the audio manager's current piece. It is never drawn. The track is looked up once, by
// name, when the entity is made; without one (unknown or empty name, no audio device)
// every operation is silent and the getters give their defaults. Deleting the entity
// stops the track at once and leaves its fading off. Main thread only.

#include "Quarnel/Scene/Entity.h"

#include <luabind/object.hpp>

#include <string>

namespace PelfroFramework {
class CMusicTrack;
}

namespace Quarnel {

class CMusicEntity : public PelfroFramework::CEntity
{
public:
    explicit CMusicEntity(const std::string& trackName);
    ~CMusicEntity() override;

    // Repeats.
    void PlayMusic(bool fade);
    // Plays once and calls the global script function, or the object's method, of that
    // name once near the end.
    void PlayMusic(bool fade, const std::string& functionName);
    void PlayMusic(bool fade, const std::string& functionName, const luabind::object& object);
    // Drops any end callback; fades out or stops at once.
    void StopMusic(bool fade);
    // Keeps the position; the next play resumes from there.
    void PauseMusic();
    void SetVolume(float volume);
    void SetFadingRate(float rate);
    float GetFadingRate() const;
    bool IsFading() const;
    bool IsPlaying() const;

    const std::string& GetTrackName() const { return m_trackName; }
    PelfroFramework::CMusicTrack* GetTrack() const { return m_track; }

private:
    std::string m_trackName;
    PelfroFramework::CMusicTrack* m_track = nullptr; // the audio manager's
};

} // namespace Quarnel
