/*
 * Binds the frame-stepping effector to Lua, with the object checked before each method runs.
 */
#include "Quarnel/Scene/FramesEffectorScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/EntityScriptSupport.h"
#include "Quarnel/Scene/FramesEffector.h"

#include <luabind/luabind.hpp>

namespace {

using PelfroFramework::CEntity;
using Quarnel::CFramesEffector;
using Quarnel::ScriptSupport::Live;
using Quarnel::ScriptSupport::RequireLive;
using Quarnel::ScriptSupport::RequireLiveOrNull;

// Live would check only the effector, so this wrapper also checks the object; null passes through.
void AttachToGameObject(CFramesEffector* self, CEntity* object)
{
    RequireLive(self);
    RequireLiveOrNull(object);
    self->AttachToGameObject(object);
}

} // namespace

bool RegisterFramesEffectorScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // With no base named, CEntity methods such as Destroy cannot be called on a FramesEffector
    // from a script. CreateRegistered returns null without an entity manager, so the script then
    // gets nil, not an error.
    module(L)[class_<CFramesEffector>("FramesEffector")
                  .def("AttachToGameObject", &AttachToGameObject)
                  .def("SetMode", &Live<&CFramesEffector::SetMode>::Call)
                  .def("Play", &Live<&CFramesEffector::Play>::Call)
                  .def("SetKey", &Live<&CFramesEffector::SetKey>::Call),
              def("CreateFramesEffector", &Quarnel::ScriptSupport::CreateRegistered<CFramesEffector>)];
    return true;
}
