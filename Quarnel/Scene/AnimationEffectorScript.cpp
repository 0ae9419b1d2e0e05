/*
 * Publishes two effector classes to Lua through luabind, using the script host's state. Calls go
 * through wrappers instead of bare member pointers, so that a script's reference can be checked
 * before the C++ method runs. The derived class inherits the base's script methods and adds the
 * playback, key and time-window controls.
 */
#include "Quarnel/Scene/AnimationEffectorScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/AnimationEffectorEx.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

namespace {

using PelfroFramework::CAnimationEffector;
using PelfroFramework::CEntity;
using Quarnel::CAnimationEffectorEx;
using Quarnel::ScriptSupport::Live;
using Quarnel::ScriptSupport::LiveOn;

} // namespace

// Has to run before a class that names CAnimationEffectorEx as its luabind base is registered,
// since luabind needs the base to be known by then.
bool RegisterAnimationEffectorScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // The base class stands first in the list for the same reason. LiveOn names the self type
    // explicitly: a pointer such as &CEntity::Stop belongs to CEntity, which is not a declared
    // base here, so luabind could not convert the script object to it.
    module(
        L)[class_<CAnimationEffector>("PelfroAnimationEffector")
               .def("SetAnimationTime", &Live<&CAnimationEffector::SetAnimationTime>::Call),
           class_<CAnimationEffectorEx, CAnimationEffector>("AnimationEffector")
               .def("AttachTo", &Quarnel::ScriptSupport::AttachTo<CAnimationEffectorEx>) // not a "CEntity" in scripts
               .def("SetMode", &Live<&CAnimationEffector::SetMode>::Call)
               .def("SetKey", &Live<&CAnimationEffector::SetKey>::Call)
               .def("Play", &Live<&CAnimationEffector::Play>::Call)
               .def("Resume", &Live<&CAnimationEffector::Resume>::Call)
               .def("Stop", &LiveOn<CAnimationEffectorEx, &CEntity::Stop>::Call)
               .def("Go", &LiveOn<CAnimationEffectorEx, &CEntity::Go>::Call)
               .def("IsPaused", &LiveOn<CAnimationEffectorEx, &CEntity::IsPaused>::Call)
               .def("Destroy", &LiveOn<CAnimationEffectorEx, &CEntity::Destroy>::Call)
               .def("SetLifeTime", &Live<&CAnimationEffectorEx::SetLifeTime>::Call)
               .def("SetAnimationTime", &Live<&CAnimationEffector::SetAnimationTime>::Call)
               .def("PlayAt", &Live<&CAnimationEffectorEx::PlayAt>::Call)
               .def("SetToStart", &Live<&CAnimationEffectorEx::SetToStart>::Call)
               .def("SetToFinish", &Live<&CAnimationEffectorEx::SetToFinish>::Call)
               .def("EraseAllKeys", &Live<&CAnimationEffector::EraseAllKeys>::Call)
               .def("SetCurrentTime", &Live<&CAnimationEffector::SetCurrentTime>::Call)
               .def("IsSmoothMode", &Live<&CAnimationEffector::IsSmoothMode>::Call)
               .def("SetSmoothMode", &Live<&CAnimationEffector::SetSmoothMode>::Call)
               .def("IsDestroysOnEnd", &Live<&CAnimationEffector::IsDestroysOnEnd>::Call)
               .def("SetDestroysOnEnd", &Live<&CAnimationEffector::SetDestroysOnEnd>::Call)];
    return true;
}
