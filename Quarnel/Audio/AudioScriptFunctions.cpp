/*
 * Gives scripts free functions for sound and music, which address tracks by name. Each call
 * fetches the audio manager from the engine anew, so nothing is cached and a call without an
 * engine does nothing. The manager does the work; added here are the check against loading a name
 * twice, the choice of end callback and the duration formula.
 */
#include "Quarnel/Audio/AudioScriptFunctions.h"

#include "Quarnel/Audio/AudioManager.h"
#include "Quarnel/Audio/Caller.h"
#include "Quarnel/Core/Engine.h"

#include <luabind/luabind.hpp>

namespace {

CAudioManager* Audio()
{
    PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
    return engine ? engine->GetAudioManager() : nullptr;
}

// A name already loaded is left as it is; a file that cannot be opened loads nothing and
// is not reported.
void LoadSound(const std::string& name, const std::string& file)
{
    CAudioManager* audio = Audio();
    // The manager itself accepts a second track of the same name, so the check has to be made
    // here.
    if (audio && audio->HasDevice() && !audio->HasSound(name))
        audio->LoadSound(name, file, 1.0f);
}

void LoadMusic(const std::string& name, const std::string& file)
{
    CAudioManager* audio = Audio();
    if (audio && audio->HasDevice() && !audio->HasMusic(name))
        audio->LoadMusic(name, file, 1.0f);
}

void PlaySound(const std::string& name)
{
    if (CAudioManager* audio = Audio())
        audio->PlaySound(name, false);
}

void PlayMusicRepeating(const std::string& name, bool fade)
{
    if (CAudioManager* audio = Audio())
        audio->PlayMusic(name, fade);
}

void PlayMusicCallingFunction(const std::string& name, bool fade, const std::string& functionName)
{
    if (CAudioManager* audio = Audio())
        audio->PlayMusic(name, fade, caller(functionName));
}

void PlayMusicCallingMethod(const std::string& name, bool fade, const std::string& functionName,
                            const luabind::object& object)
{
    if (CAudioManager* audio = Audio())
        audio->PlayMusic(name, fade, caller(functionName, object));
}

void StopMusic(const std::string& name, bool fade)
{
    CAudioManager* audio = Audio();
    if (!audio)
        return;
    // With a fade, the request goes to every piece of the name and a match clears the current
    // music. Without one, only the first piece is stopped and the current pointer stays, so
    // GetCurrentMusicTrackName still returns the name if that piece was current.
    if (fade)
        audio->StopMusic(name, true);
    else
        audio->StopMusicImmediately(name);
}

void SetMusicFadeRate(const std::string& name, float rate)
{
    CAudioManager* audio = Audio();
    if (PelfroFramework::CMusicTrack* track = audio ? audio->FindMusicTrack(name) : nullptr)
        track->SetFadeRate(rate);
}

std::string GetCurrentMusicTrackName()
{
    CAudioManager* audio = Audio();
    return audio ? audio->GetCurrentMusicName() : std::string();
}

// Frames over a fixed 44100, whatever the file's own rate: the game's scripts are timed
// against this value, so it is seconds only for music at 44.1 kHz.
float GetCurrentMusicTrackDuration()
{
    const float kFramesPerSecond = 44100.0f;
    CAudioManager* audio = Audio();
    if (!audio || !audio->GetCurrentMusic())
        return 0.0f;
    // The track is found again by name, so if two pieces share the current one's name, the length
    // is that of the first loaded.
    PelfroFramework::CMusicTrack* track = audio->FindMusicTrack(audio->GetCurrentMusicName());
    if (!track || !track->GetStream())
        return 0.0f;
    // A 48 kHz file of 480000 frames gives about 10.88, though it plays for 10 seconds.
    return static_cast<float>(track->GetStream()->getLength()) / kFramesPerSecond;
}

} // namespace

luabind::scope AudioScriptFunctions()
{
    using luabind::def;
    // The comma operator chains the entries into one scope, in which the three PlayMusic entries
    // become overloads of a single Lua function.
    return def("PlaySound", &PlaySound), def("PlayMusic", &PlayMusicRepeating),
           def("PlayMusic", &PlayMusicCallingFunction), def("PlayMusic", &PlayMusicCallingMethod),
           def("StopMusic", &StopMusic), def("LoadSound", &LoadSound), def("LoadMusic", &LoadMusic),
           def("SetMusicFadeRate", &SetMusicFadeRate), def("GetCurrentMusicTrackName", &GetCurrentMusicTrackName),
           def("GetCurrentMusicTrackDuration", &GetCurrentMusicTrackDuration);
}
