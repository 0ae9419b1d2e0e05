#include "Quarnel/Scene/AutoRegisterAnimationEffectorScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/AutoRegisterAnimationEffector.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

namespace {

using PelfroFramework::CEntity;
using Quarnel::CAnimationEffectorEx;
using Quarnel::CAutoRegisterAnimationEffector;
using Quarnel::ScriptSupport::EntityHandle;
using Quarnel::ScriptSupport::Live;
using Quarnel::ScriptSupport::LiveOn;

CAutoRegisterAnimationEffector* CreateAnimationEffector()
{
    return new CAutoRegisterAnimationEffector(); // owned by the entity manager from construction
}

} // namespace

bool RegisterAutoRegAnimationEffectorScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // The script constructor's object is registered by its own constructor: the script
    // object holds a handle that never deletes it, as for every entity the manager owns.
    module(
        L)[class_<CAutoRegisterAnimationEffector, CAnimationEffectorEx, EntityHandle<CAutoRegisterAnimationEffector>>(
               "AutoRegAnimationEffector")
               .def(constructor<>())
               .def("AttachTo", &Quarnel::ScriptSupport::AttachTo<CAutoRegisterAnimationEffector>)
               .def("AttachTo", &Live<static_cast<void (CAutoRegisterAnimationEffector::*)(const std::string&)>(
                                    &CAutoRegisterAnimationEffector::AttachTo)>::Call)
               .def("Detach", &LiveOn<CAutoRegisterAnimationEffector, &CEntity::Detach>::Call),
           def("CreateAnimationEffector", &CreateAnimationEffector)];
    return true;
}
