/*
 * Exposes the music entity to Lua through luabind: a global factory that creates one by track
 * name, and a class whose methods forward to the C++ object. The play calls go through small
 * wrappers because PlayMusic has several forms, each needing its own function pointer. The
 * remaining methods are bound straight through the Live adapter.
 */
#include "Quarnel/Audio/MusicEntityScript.h"

#include "Quarnel/Audio/MusicEntity.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

namespace {

using PelfroFramework::CEntity;
using Quarnel::CMusicEntity;
using Quarnel::ScriptSupport::Live;
using Quarnel::ScriptSupport::RequireLive;

CMusicEntity* CreateMusicEntity(const std::string& trackName)
{
    return Quarnel::ScriptSupport::CreateManaged<CMusicEntity>("CreateMusicEntity", trackName);
}

void PlayRepeating(CMusicEntity* self, bool fade)
{
    // Must come before the first use of self, since a script can keep its reference after the
    // entity manager has deleted the entity.
    RequireLive(self);
    self->PlayMusic(fade);
}

void PlayCallingFunction(CMusicEntity* self, bool fade, const std::string& functionName)
{
    RequireLive(self);
    self->PlayMusic(fade, functionName);
}

void PlayCallingMethod(CMusicEntity* self, bool fade, const std::string& functionName, const luabind::object& object)
{
    RequireLive(self);
    self->PlayMusic(fade, functionName, object);
}

} // namespace

bool RegisterMusicEntityScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // PlayMusic(true) reaches PlayRepeating, while PlayMusic(true, "Next") reaches
    // PlayCallingFunction. A fourth form needs a different number of arguments to stay distinct.
    module(L)[class_<CMusicEntity, CEntity>("MusicEntity")
                  .def("PlayMusic", &PlayRepeating)
                  .def("PlayMusic", &PlayCallingFunction)
                  .def("PlayMusic", &PlayCallingMethod)
                  .def("StopMusic", &Live<&CMusicEntity::StopMusic>::Call)
                  .def("PauseMusic", &Live<&CMusicEntity::PauseMusic>::Call)
                  .def("SetVolume", &Live<&CMusicEntity::SetVolume>::Call)
                  .def("SetFadingRate", &Live<&CMusicEntity::SetFadingRate>::Call)
                  .def("GetFadingRate", &Live<&CMusicEntity::GetFadingRate>::Call)
                  .def("IsFading", &Live<&CMusicEntity::IsFading>::Call)
                  .def("IsPlaying", &Live<&CMusicEntity::IsPlaying>::Call),
              def("CreateMusicEntity", &CreateMusicEntity)];
    return true;
}
