/*
 * Binds the movie entity to Lua as a class and a factory function. Bound methods first check that
 * the entity still exists, either through the Live template or, in the two wrappers with byte
 * arguments, through a direct RequireLive call. Registration needs the script host's Lua state, so
 * it must run after that state exists.
 */
#include "Quarnel/Audio/MovieEntityScript.h"

#include "Quarnel/Audio/MovieEntity.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/EntityManager.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

#include <cstdint>
#include <stdexcept>

namespace {

using PelfroFramework::CEntity;
using PelfroFramework::CMovieEntity;
using Quarnel::ScriptSupport::Live;
using Quarnel::ScriptSupport::RequireLive;

CMovieEntity* CreateMovieEntity()
{
    return Quarnel::ScriptSupport::CreateManaged<CMovieEntity>("CreateMovieEntity");
}

// Scripts pass numbers; the byte arguments take their low eight bits.
void SetAlpha(CMovieEntity* self, bool enable, int channel)
{
    RequireLive(self);
    // The cast wraps instead of clamping: channel 258 arrives as 2, and -1 as 255, which the
    // entity then lowers to 2.
    self->SetAlpha(enable, static_cast<uint8_t>(channel));
}

void SetAlphaSettings(CMovieEntity* self, int threshold, int add, int full)
{
    RequireLive(self);
    self->SetAlphaSettings(static_cast<uint8_t>(threshold), static_cast<uint8_t>(add), static_cast<uint8_t>(full));
}

} // namespace

bool RegisterMovieEntityScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // The module has no name, so both entries are Lua globals. CEntity is named as the base and
    // must already be registered with luabind for its methods to be inherited.
    module(L)[class_<CMovieEntity, CEntity>("MovieEntity")
                  .def("PlayMovie", &Live<&CMovieEntity::PlayMovie>::Call)
                  .def("StopMovie", &Live<&CMovieEntity::StopMovie>::Call)
                  .def("IsPlaying", &Live<&CMovieEntity::IsPlaying>::Call)
                  .def("SetRepeat", &Live<&CMovieEntity::SetRepeat>::Call)
                  .def("SetAlpha", &SetAlpha)
                  .def("SetAlphaSettings", &SetAlphaSettings)
                  .def("SetSoftEdges", &Live<&CMovieEntity::SetSoftEdges>::Call)
                  .def("SetSoftSizeXY", &Live<&CMovieEntity::SetSoftSizeXY>::Call)
                  .def("SetUseSfxVolume", &Live<&CMovieEntity::SetUseSfxVolume>::Call)
                  .def("SetDestroyOnEnd", &Live<&CMovieEntity::SetDestroyOnEnd>::Call),
              def("CreateMovieEntity", &CreateMovieEntity)];
    return true;
}
