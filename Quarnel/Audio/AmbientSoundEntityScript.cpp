/*
 * Binds the ambient sound entity to Lua through luabind. The class is registered without a
 * constructor, so scripts get their instances from the factory function, which makes them through
 * the scene layer's CreateManaged. Each bound method goes through the Live wrapper instead of
 * straight to the member.
 */
#include "Quarnel/Audio/AmbientSoundEntityScript.h"

#include "Quarnel/Audio/AmbientSoundEntity.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

namespace {

using PelfroFramework::CEntity;
using Quarnel::CAmbientSoundEntity;
using Quarnel::ScriptSupport::Live;

CAmbientSoundEntity* CreateAmbientSoundEntity(const std::string& trackName)
{
    return Quarnel::ScriptSupport::CreateManaged<CAmbientSoundEntity>("CreateAmbientSoundEntity", trackName);
}

} // namespace

bool RegisterAmbientSoundEntityScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // CEntity is named as the base, and luabind expects a base class to be registered before a
    // class that derives from it.
    module(L)[class_<CAmbientSoundEntity, CEntity>("AmbientSoundEntity")
                  .def("PlayAmbientSound", &Live<&CAmbientSoundEntity::PlayAmbientSound>::Call)
                  .def("StopAmbientSound", &Live<&CAmbientSoundEntity::StopAmbientSound>::Call)
                  .def("PauseAmbientSound", &Live<&CAmbientSoundEntity::PauseAmbientSound>::Call)
                  .def("SetVolume", &Live<&CAmbientSoundEntity::SetVolume>::Call)
                  .def("SetFadingRate", &Live<&CAmbientSoundEntity::SetFadingRate>::Call)
                  .def("GetFadingRate", &Live<&CAmbientSoundEntity::GetFadingRate>::Call)
                  .def("IsFading", &Live<&CAmbientSoundEntity::IsFading>::Call)
                  .def("IsPlaying", &Live<&CAmbientSoundEntity::IsPlaying>::Call),
              def("CreateAmbientSoundEntity", &CreateAmbientSoundEntity)];
    return true;
}
