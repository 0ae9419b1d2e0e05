/*
 * Lets scripts configure GUI controls: rectangle, tag, enabled state, key equivalent, attributes
 * and action. Plain members are bound through Live, while the functions here call RequireLive
 * themselves before touching the control. An action set here is a script function name, with or
 * without an object, which the control later invokes from FireAction.
 */
#include "Quarnel/GUI/GUIControlScript.h"

#include "Quarnel/Core/RefCounter.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/ScriptInvocationArg.h"
#include "Quarnel/GUI/GUIControl.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

namespace {

using PelfroFramework::CEntity;
using Quarnel::CGUIControl;
using Quarnel::CRefCounter;
using Quarnel::ScriptSupport::Live;
using Quarnel::ScriptSupport::RequireLive;

typedef Quarnel::CScriptInvocationArg<CGUIControl*> ScriptAction;

// No script class stands for the action: scripts get an opaque value, or nil.
luabind::object GetAction(CGUIControl* self)
{
    RequireLive(self);
    lua_State* L = ScriptHost::Instance().GetLuaState();
    if (!self->GetAction())
        return luabind::object();
    // The object takes its own reference to the pushed value, so the pop only rebalances the
    // stack. The light userdata is a bare address and does not keep the action alive.
    lua_pushlightuserdata(L, self->GetAction());
    luabind::object action(luabind::from_stack(L, -1));
    lua_pop(L, 1);
    return action;
}

void SetAction(CGUIControl* self, const std::string& name)
{
    // The check comes before the allocation, so a script error here leaves no action without an
    // owner.
    RequireLive(self);
    self->SetAction(new ScriptAction(name)); // owned by the control
}

// A nil object makes the same action as the one-argument form.
void SetMethodAction(CGUIControl* self, const std::string& name, const luabind::object& object)
{
    RequireLive(self);
    self->SetAction(new ScriptAction(name, object)); // owned by the control
}

// The overloaded SetAttribute needs one named wrapper per value type. The first value stays:
// setting "a" to 1 and then to "x" leaves 1.
void SetNumberAttribute(CGUIControl* self, const std::string& name, float value)
{
    RequireLive(self);
    self->SetAttribute(name, value);
}

void SetTextAttribute(CGUIControl* self, const std::string& name, const std::string& value)
{
    RequireLive(self);
    self->SetAttribute(name, value);
}

} // namespace

bool RegisterGUIControlScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // RefCounter is registered first because GUIControl names it as a base. CEntity is a base too
    // but is not registered here, so that must happen before this call.
    module(L)[class_<CRefCounter>("RefCounter"),
              class_<CGUIControl, bases<CEntity, CRefCounter>>("GUIControl")
                  .def("SetRect", &Live<&CGUIControl::SetRect>::Call)
                  .def("GetTag", &Live<&CGUIControl::GetTag>::Call)
                  .def("SetTag", &Live<&CGUIControl::SetTag>::Call)
                  .def("GetAction", &GetAction)
                  .def("SetAction", &SetAction)
                  .def("SetAction", &SetMethodAction)
                  .def("IsEnabled", &Live<&CGUIControl::IsEnabled>::Call)
                  .def("SetEnabled", &Live<&CGUIControl::SetEnabled>::Call)
                  .def("SetActionSound", &Live<&CGUIControl::SetActionSound>::Call)
                  .def("SetAttribute", &SetNumberAttribute)
                  .def("SetAttribute", &SetTextAttribute)
                  .def("GetKeyEquivalent", &Live<&CGUIControl::GetKeyEquivalent>::Call)
                  .def("SetKeyEquivalent", &Live<&CGUIControl::SetKeyEquivalent>::Call)];
    return true;
}
