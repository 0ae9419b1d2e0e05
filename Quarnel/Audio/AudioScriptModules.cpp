#include "Quarnel/Audio/AudioScriptModules.h"

#include "Quarnel/Audio/AmbientSoundEntityScript.h"
#include "Quarnel/Audio/MusicEntityScript.h"
#include "Quarnel/Audio/SoundEntityScript.h"

const SScriptModule& SoundEntityScriptModule()
{
    static const SScriptModule module = {
        {"SoundEntity", "CreateSoundEntity"}, {"CEntity"}, &RegisterSoundEntityScriptApi};
    return module;
}

const SScriptModule& MusicEntityScriptModule()
{
    static const SScriptModule module = {
        {"MusicEntity", "CreateMusicEntity"}, {"CEntity"}, &RegisterMusicEntityScriptApi};
    return module;
}

const SScriptModule& AmbientSoundEntityScriptModule()
{
    static const SScriptModule module = {
        {"AmbientSoundEntity", "CreateAmbientSoundEntity"}, {"CEntity"}, &RegisterAmbientSoundEntityScriptApi};
    return module;
}
