/*
 * Binds the sound entity to Lua through luabind, so that scripts can create one by track name and
 * control it. Each method in the table is wrapped in Live, and creation goes through CreateManaged
 * instead of a scripted constructor.
 */
#include "Quarnel/Audio/SoundEntityScript.h"

#include "Quarnel/Audio/SoundEntity.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

namespace {

using PelfroFramework::CEntity;
using Quarnel::CSoundEntity;
using Quarnel::ScriptSupport::Live;

CSoundEntity* CreateSoundEntity(const std::string& trackName)
{
    return Quarnel::ScriptSupport::CreateManaged<CSoundEntity>("CreateSoundEntity", trackName);
}

} // namespace

bool RegisterSoundEntityScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // Naming CEntity as the base lets scripts call the inherited entity methods on a sound entity
    // and pass it where an entity is expected.
    module(L)[class_<CSoundEntity, CEntity>("SoundEntity")
                  .def("PlaySound", &Live<&CSoundEntity::PlaySound>::Call)
                  .def("StopSound", &Live<&CSoundEntity::StopSound>::Call)
                  .def("PauseSound", &Live<&CSoundEntity::PauseSound>::Call)
                  .def("SetVolume", &Live<&CSoundEntity::SetVolume>::Call)
                  .def("SetCyclic", &Live<&CSoundEntity::SetCyclic>::Call)
                  .def("IsPlaying", &Live<&CSoundEntity::IsPlaying>::Call)
                  .def("SetFadingRate", &Live<&CSoundEntity::SetFadingRate>::Call)
                  .def("GetFadingRate", &Live<&CSoundEntity::GetFadingRate>::Call)
                  .def("SetFading", &Live<&CSoundEntity::SetFading>::Call)
                  .def("IsFading", &Live<&CSoundEntity::IsFading>::Call),
              def("CreateSoundEntity", &CreateSoundEntity)];
    // The result is constant: no step above yields a failure value to pass on.
    return true;
}
