/*
 * Loads sound files into named tracks, plays and stops them and moves them on each frame. The
 * three lists own the tracks, while the current music and ambient pointers only refer into them,
 * so code that deletes a track must also clear a pointer to it. Playing a piece of music or an
 * ambient loop stops the current one of its kind and takes its place. Effects have no current
 * track, so starting one stops no other.
 */
#include "Quarnel/Audio/AudioManager.h"

#include "AudioDevice/AudioApi.h"
#include "Platform/PathResolver.h"

#include <algorithm>
#include <utility>

using PelfroFramework::CAmbientSoundTrack;
using PelfroFramework::CMusicTrack;
using PelfroFramework::CSoundTrack;

namespace {

template <typename Track> Track* FindIn(const std::vector<std::unique_ptr<Track>>& list, const std::string& name)
{
    for (const auto& track : list)
        if (track->GetName() == name)
            return track.get();
    return nullptr;
}

// End-of-music callbacks run inside the walk and may load music, which appends to the
// list being walked (and may move its storage): walk by index and re-read the size, so
// the walk stays valid and a piece loaded by a callback is updated in the same frame.
template <typename Track> void UpdateAll(const std::vector<std::unique_ptr<Track>>& list, float dt)
{
    for (size_t i = 0; i < list.size(); ++i) {
        // The track stays at its address even if an append moves the list's storage. It must not
        // be deleted during its own Update, so a callback may add tracks but not remove this one.
        Track* track = list[i].get();
        track->Update(dt);
    }
}

// Stops a music or ambient track with this fade setting: with it on, a fade-out request.
void StopTrack(CMusicTrack& track, bool fade)
{
    track.SetFading(fade);
    track.Stop();
}

// Stops every track of the list called name; a match leaves no current track of that kind.
template <typename Track>
void StopNamed(const std::vector<std::unique_ptr<Track>>& list, const std::string& name, bool fade, Track*& current)
{
    for (const auto& track : list) {
        if (track->GetName() != name)
            continue;
        StopTrack(*track, fade);
        current = nullptr;
    }
}

// The current pointer is checked first, because erase deletes the tracks and would leave it
// dangling. With music loaded as A, B, A and the second A current, removing A clears the pointer
// and keeps B.
template <typename Track, typename Current>
void RemoveAll(std::vector<std::unique_ptr<Track>>& list, const std::string& name, Current*& current)
{
    auto named = [&](const std::unique_ptr<Track>& track) { return track->GetName() == name; };
    for (const auto& track : list)
        if (named(track) && current == track.get())
            current = nullptr;
    list.erase(std::remove_if(list.begin(), list.end(), named), list.end());
}

} // namespace

CAudioManager::CAudioManager() = default;

CAudioManager::~CAudioManager()
{
    // Tracks go before the device reference, so their streams are stopped while the device is
    // still held.
    ReleaseAllTracks();
    m_device = nullptr;
}

bool CAudioManager::OpenDevice()
{
    m_device = audiere::OpenDevice(nullptr, "global=false");
    return HasDevice();
}

// Opens the file, wraps its stream in a track and appends it to the list. The streaming flag is on
// for music and ambient loops, which are decoded as they play, and off for effects, which are
// decoded whole. A failure adds nothing to the list.
template <typename Track>
bool CAudioManager::Load(std::vector<std::unique_ptr<Track>>& list, const std::string& name, const std::string& file,
                         float volume, bool streaming)
{
    if (!m_device)
        return true;
    audiere::SampleSourcePtr source = audiere::OpenSampleSource(ResolvePath(file).c_str(), audiere::FF_AUTODETECT);
    if (!source)
        return false;
    int channels = 0, sampleRate = 0;
    audiere::SampleFormat format = audiere::SF_F32;
    source->getFormat(channels, sampleRate, format);
    audiere::OutputStreamPtr stream = audiere::OpenSound(m_device, source, streaming);
    source = nullptr; // the stream keeps its own reference
    if (!stream)
        return false;
    auto track = std::make_unique<Track>(name, stream.get(), this, sampleRate);
    track->SetVolume(volume);
    list.push_back(std::move(track));
    return true;
}

bool CAudioManager::LoadSound(const std::string& name, const std::string& file, float volume)
{
    return Load(m_sounds, name, file, volume, false);
}

bool CAudioManager::LoadMusic(const std::string& name, const std::string& file, float volume)
{
    return Load(m_music, name, file, volume, true);
}

bool CAudioManager::LoadAmbientSound(const std::string& name, const std::string& file, float volume)
{
    return Load(m_ambient, name, file, volume, true);
}

void CAudioManager::RemoveSound(const std::string& name)
{
    // Effects have no current track, so a null pointer fills the parameter and matches nothing.
    CSoundTrack* none = nullptr;
    RemoveAll(m_sounds, name, none);
}

void CAudioManager::RemoveMusic(const std::string& name)
{
    RemoveAll(m_music, name, m_currentMusic);
}

void CAudioManager::RemoveAmbientSound(const std::string& name)
{
    RemoveAll(m_ambient, name, m_currentAmbient);
}

CSoundTrack* CAudioManager::FindSoundTrack(const std::string& name) const
{
    return FindIn(m_sounds, name);
}

CMusicTrack* CAudioManager::FindMusicTrack(const std::string& name) const
{
    return FindIn(m_music, name);
}

CAmbientSoundTrack* CAudioManager::FindAmbientSoundTrack(const std::string& name) const
{
    return FindIn(m_ambient, name);
}

void CAudioManager::SetSoundVolume(float volume)
{
    m_soundVolume = PelfroFramework::CTrack::ClampVolume(volume, 0.0f, 1.0f);
}

void CAudioManager::SetMusicVolume(float volume)
{
    m_musicVolume = PelfroFramework::CTrack::ClampVolume(volume, 0.0f, 1.0f);
}

void CAudioManager::SetFadeSpeed(float speed)
{
    m_fadeSpeed = PelfroFramework::CTrack::AtLeast(speed, kMinFadeSpeed);
}

void CAudioManager::Update(float dt)
{
    if (!m_device)
        return;
    // An ambient loop or effect loaded by a music callback is in its list before that list is
    // walked, so it too is updated in this frame.
    UpdateAll(m_music, dt);
    UpdateAll(m_ambient, dt);
    UpdateAll(m_sounds, dt);
}

void CAudioManager::PlayMusic(const std::string& name, bool fade)
{
    PlayMusic(name, fade, CMusicTrack::EndCallback());
}

void CAudioManager::PlayMusic(const std::string& name, bool fade, CMusicTrack::EndCallback callback)
{
    CMusicTrack* track = FindMusicTrack(name);
    // An unknown name returns before the current piece is touched, so the music goes on playing.
    if (!track)
        return;
    // Asking for the piece that is already current also goes through Stop and then Play. With fade
    // on, the old piece is only asked to fade out, so it can still sound while the new one starts.
    if (m_currentMusic)
        StopTrack(*m_currentMusic, fade);
    track->SetFading(fade);
    track->Play(std::move(callback));
    m_currentMusic = track;
}

void CAudioManager::StopMusic(const std::string& name, bool fade)
{
    StopNamed(m_music, name, fade, m_currentMusic);
}

void CAudioManager::StopMusicImmediately(const std::string& name)
{
    // Unlike StopMusic, this leaves the current pointer alone, so GetCurrentMusicName still gives
    // the name of a current piece stopped here.
    if (CMusicTrack* track = FindMusicTrack(name))
        StopTrack(*track, false);
}

// Takes the same steps as PlayMusic but with its own current pointer, so an ambient loop and a
// piece of music can run side by side.
void CAudioManager::PlayAmbientSound(const std::string& name, bool fade)
{
    CAmbientSoundTrack* track = FindAmbientSoundTrack(name);
    if (!track)
        return;
    if (m_currentAmbient)
        StopTrack(*m_currentAmbient, fade);
    track->SetFading(fade);
    track->Play();
    m_currentAmbient = track;
}

void CAudioManager::StopAmbientSound(const std::string& name, bool fade)
{
    StopNamed(m_ambient, name, fade, m_currentAmbient);
}

void CAudioManager::StopAmbientSoundImmediately(const std::string& name)
{
    if (CAmbientSoundTrack* track = FindAmbientSoundTrack(name))
        StopTrack(*track, false);
}

void CAudioManager::PlaySound(const std::string& name, bool loop)
{
    if (CSoundTrack* track = FindSoundTrack(name))
        track->Play(loop);
}

// Stops every track of the name, although PlaySound starts only the first.
void CAudioManager::StopSound(const std::string& name)
{
    for (const auto& track : m_sounds)
        if (track->GetName() == name)
            track->Stop();
}

std::string CAudioManager::GetCurrentMusicName() const
{
    return m_currentMusic ? m_currentMusic->GetName() : std::string();
}

std::string CAudioManager::GetCurrentAmbientSoundName() const
{
    return m_currentAmbient ? m_currentAmbient->GetName() : std::string();
}

void CAudioManager::PauseCurrentMusic()
{
    // A track already paused is skipped, so two pauses in a row act as one.
    if (m_currentMusic && !m_currentMusic->IsPaused())
        m_currentMusic->Pause();
}

void CAudioManager::ResumeCurrentMusic()
{
    if (m_currentMusic)
        m_currentMusic->Replay();
}

void CAudioManager::ReleaseAllTracks()
{
    for (const auto& track : m_sounds)
        track->Stop();
    for (const auto& track : m_music) {
        // The callback goes first, so stopping cannot run script code that would load or play
        // music while the lists are being taken down.
        track->ClearEndCallback();
        track->Stop();
    }
    for (const auto& track : m_ambient) {
        track->ClearEndCallback();
        track->Stop();
    }
    m_sounds.clear();
    m_music.clear();
    m_ambient.clear();
    // Nothing may reach a deleted track through the current pointers.
    m_currentMusic = nullptr;
    m_currentAmbient = nullptr;
}
