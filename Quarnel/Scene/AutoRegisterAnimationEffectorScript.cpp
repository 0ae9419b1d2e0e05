#include "Quarnel/Scene/AutoRegisterAnimationEffectorScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/AutoRegisterAnimationEffector.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

namespace Quarnel {
namespace ScriptSupport {

// What a script constructor puts into the script object for a class whose constructor
// registers the object with the entity manager: a reference that never deletes it.
template <typename T> class CManagerOwned
{
public:
    CManagerOwned(T* object) : m_object(object) {}
    T* Get() const { return m_object; }

private:
    T* m_object; // owned by the entity manager
};

template <typename T> T* get_pointer(const CManagerOwned<T>& pointer)
{
    return pointer.Get();
}

} // namespace ScriptSupport
} // namespace Quarnel

namespace {

using PelfroFramework::CEntity;
using Quarnel::CAnimationEffectorEx;
using Quarnel::CAutoRegisterAnimationEffector;
using Quarnel::ScriptSupport::CManagerOwned;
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
    module(
        L)[class_<CAutoRegisterAnimationEffector, CAnimationEffectorEx, CManagerOwned<CAutoRegisterAnimationEffector>>(
               "AutoRegAnimationEffector")
               .def(constructor<>())
               .def("AttachTo", &Quarnel::ScriptSupport::AttachTo<CAutoRegisterAnimationEffector>)
               .def("AttachTo", &Live<static_cast<void (CAutoRegisterAnimationEffector::*)(const std::string&)>(
                                    &CAutoRegisterAnimationEffector::AttachTo)>::Call)
               .def("Detach", &LiveOn<CAutoRegisterAnimationEffector, &CEntity::Detach>::Call),
           def("CreateAnimationEffector", &CreateAnimationEffector)];
    return true;
}
