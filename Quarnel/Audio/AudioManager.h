#pragma once
// The audio manager: the output device and every loaded sound, kept as tracks in three
// lists (effects, music, ambient loops) and addressed by name (exact bytes; the first of a
// name in load order answers lookups). It holds the master volumes, the global fade speed
// and the current music and ambient track, and advances every track once per frame.
//
// Without a device (none could be opened) every operation is silent: loads report success
// without loading, lookups fail, plays, stops and updates do nothing, so scripts run
// unchanged. Owned by the engine; tracks belong to the manager and die with it, and
// entities that point at them must be gone first. Main thread only; end-of-music
// callbacks run inside Update and may load, play and stop music.

#include "AudioDevice/AudioDevice.h"
#include "Quarnel/Audio/AmbientSoundTrack.h"
#include "Quarnel/Audio/MusicTrack.h"
#include "Quarnel/Audio/SoundTrack.h"

#include <memory>
#include <string>
#include <vector>

class CAudioManager
{
public:
    static constexpr float kMinFadeSpeed = 0.01f;

    CAudioManager();
    ~CAudioManager();
    CAudioManager(const CAudioManager&) = delete;
    CAudioManager& operator=(const CAudioManager&) = delete;

    // Opens the default output ("global=false"); true when a device is held.
    bool OpenDevice();
    // The device the engine opened at start-up (or a test's); null means silence.
    void SetDevice(const audiere::AudioDevicePtr& device) { m_device = device; }
    const audiere::AudioDevicePtr& GetDevice() const { return m_device; }
    bool HasDevice() const { return static_cast<bool>(m_device); }

    // False when the file cannot be opened or played; the name may repeat.
    bool LoadSound(const std::string& name, const std::string& file, float volume);
    bool LoadMusic(const std::string& name, const std::string& file, float volume);
    bool LoadAmbientSound(const std::string& name, const std::string& file, float volume);
    // Every track of the name goes; a current one stops being current.
    void RemoveSound(const std::string& name);
    void RemoveMusic(const std::string& name);
    void RemoveAmbientSound(const std::string& name);

    PelfroFramework::CSoundTrack* FindSoundTrack(const std::string& name) const;
    PelfroFramework::CMusicTrack* FindMusicTrack(const std::string& name) const;
    PelfroFramework::CAmbientSoundTrack* FindAmbientSoundTrack(const std::string& name) const;
    bool HasSound(const std::string& name) const { return FindSoundTrack(name) != nullptr; }
    bool HasMusic(const std::string& name) const { return FindMusicTrack(name) != nullptr; }
    bool HasAmbientSound(const std::string& name) const { return FindAmbientSoundTrack(name) != nullptr; }

    // Clamped to 0..1; playing tracks take them at their next volume update.
    void SetSoundVolume(float volume);
    float GetSoundVolume() const { return m_soundVolume; }
    void SetMusicVolume(float volume);
    float GetMusicVolume() const { return m_musicVolume; }
    void SetFadeSpeed(float speed);
    float GetFadeSpeed() const { return m_fadeSpeed; }

    // Music, then ambient, then effects, each list in order.
    void Update(float dt);

    // The named piece replaces the current one (fading out or stopping it) and repeats;
    // with a callback it plays once and the callback fires once near its end.
    void PlayMusic(const std::string& name, bool fade);
    void PlayMusic(const std::string& name, bool fade, PelfroFramework::CMusicTrack::EndCallback callback);
    // Every piece of the name; the manager is left without a current music whenever one
    // is found, even one that was not current.
    void StopMusic(const std::string& name, bool fade);
    // The first piece of the name, at once; fading stays off until the next PlayMusic.
    void StopMusicImmediately(const std::string& name);
    void PlayAmbientSound(const std::string& name, bool fade);
    void StopAmbientSound(const std::string& name, bool fade);
    void StopAmbientSoundImmediately(const std::string& name);
    void PlaySound(const std::string& name, bool loop);
    void StopSound(const std::string& name);

    std::string GetCurrentMusicName() const;
    std::string GetCurrentAmbientSoundName() const;
    PelfroFramework::CMusicTrack* GetCurrentMusic() const { return m_currentMusic; }
    PelfroFramework::CAmbientSoundTrack* GetCurrentAmbientSound() const { return m_currentAmbient; }
    // Focus loss and gain: the current piece pauses and resumes with its own callback.
    void PauseCurrentMusic();
    void ResumeCurrentMusic();

    // Stops (or asks to fade out) and deletes every track.
    void ReleaseAllTracks();

private:
    template <typename Track>
    bool Load(std::vector<std::unique_ptr<Track>>& list, const std::string& name, const std::string& file, float volume,
              bool streaming);

    audiere::AudioDevicePtr m_device;
    std::vector<std::unique_ptr<PelfroFramework::CSoundTrack>> m_sounds;
    std::vector<std::unique_ptr<PelfroFramework::CMusicTrack>> m_music;
    std::vector<std::unique_ptr<PelfroFramework::CAmbientSoundTrack>> m_ambient;
    float m_soundVolume = 1.0f;
    float m_musicVolume = 0.8f;
    float m_fadeSpeed = 0.2f;
    PelfroFramework::CMusicTrack* m_currentMusic = nullptr;
    PelfroFramework::CAmbientSoundTrack* m_currentAmbient = nullptr;
};
