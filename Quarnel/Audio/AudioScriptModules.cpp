/*
 * Describes each audio script class in a record of its script names, its base class name and the
 * function that registers it. The records are function-local statics, built on first use and
 * shared afterwards, so the returned references stay valid until the program ends.
 */
#include "Quarnel/Audio/AudioScriptModules.h"

#include "Quarnel/Audio/AmbientSoundEntityScript.h"
#include "Quarnel/Audio/MovieEntityScript.h"
#include "Quarnel/Audio/MusicEntityScript.h"
#include "Quarnel/Audio/SoundEntityScript.h"

const SScriptModule& SoundEntityScriptModule()
{
    static const SScriptModule module = {{"SoundEntity"}, {"CEntity"}, &RegisterSoundEntityScriptApi};
    return module;
}

const SScriptModule& MusicEntityScriptModule()
{
    static const SScriptModule module = {{"MusicEntity"}, {"CEntity"}, &RegisterMusicEntityScriptApi};
    return module;
}

const SScriptModule& AmbientSoundEntityScriptModule()
{
    static const SScriptModule module = {{"AmbientSoundEntity"}, {"CEntity"}, &RegisterAmbientSoundEntityScriptApi};
    return module;
}

const SScriptModule& MovieEntityScriptModule()
{
    static const SScriptModule module = {{"MovieEntity", "CreateMovieEntity"}, {"CEntity"}, &RegisterMovieEntityScriptApi};
    return module;
}
