/*
 * Publishes composition sequences to Lua through luabind: one registration call declares the
 * class, and scripts then create sequences, fill them and drive their clock. Calls that map
 * straight onto a member go through the Live wrappers, while the free functions cover a default
 * argument, extra checks and allocation. They test the pointers they receive first, so a dead
 * reference ends the call before any state changes.
 */
#include "Quarnel/Scene/CompositionSequenceScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/ScriptInvocationArg.h"
#include "Quarnel/Scene/CompositionSequence.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

namespace {

using Quarnel::CCompositionElement;
using Quarnel::CCompositionSequence;
using Quarnel::CRenderClipper;
using Quarnel::ScriptSupport::Live;
using Quarnel::ScriptSupport::LiveOn;
using Quarnel::ScriptSupport::RequireLive;
using Quarnel::ScriptSupport::RequireLiveOrNull;

// The argument type has to match CCompositionSequence::CEndAction, or SetEndAction would not
// accept the pointer.
typedef Quarnel::CScriptInvocationArg<CCompositionSequence*> CScriptEndAction;

// A default argument is not part of a function pointer's type, so each argument count needs its
// own function. A script's PlayFrom(2, 5) lands here and pauses at 5; PlayFrom(2) lands in the
// other one, where the stop stays -1 and no pause follows.
void PlayFromTo(CCompositionSequence* self, float from, float to)
{
    RequireLive(self);
    self->PlayFrom(from, to);
}

void PlayFrom(CCompositionSequence* self, float from)
{
    RequireLive(self);
    self->PlayFrom(from);
}

// Nil passes the element check and is then refused by the sequence. The bool result is dropped, so
// a refusal is silent for the script.
void AddElement(CCompositionSequence* self, CCompositionElement* element)
{
    RequireLive(self);
    RequireLiveOrNull(element);
    self->AddElement(element);
}

// Each call allocates a new action to replace the previous one; null is never passed, so this
// binding does not clear an end action.
void SetEndAction(CCompositionSequence* self, const std::string& function)
{
    RequireLive(self);
    self->SetEndAction(new CScriptEndAction(function)); // counted by the sequence's pointer
}

void SetEndActionOf(CCompositionSequence* self, const std::string& function, const luabind::object& object)
{
    RequireLive(self);
    self->SetEndAction(new CScriptEndAction(function, object)); // counted by the sequence's pointer
}

// Lua receives a handle holding address and serial, not ownership, so collecting the script's
// reference does not delete the sequence.
CCompositionSequence* CreateCompositionSequence()
{
    return new CCompositionSequence(); // owned by the manager once attached, or by a sequence
}

} // namespace

bool RegisterCompositionSequenceScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // Rewind is overloaded, so each cast picks one version; luabind tells names registered twice
    // apart by the call's arguments. Without a module name, everything lands in Lua's global
    // table.
    module(L)[class_<CCompositionSequence, bases<CCompositionElement, CRenderClipper>>("CompositionSequence")
                  .def("Play", &Live<&CCompositionSequence::Play>::Call)
                  .def("PlayWithDelay", &Live<&CCompositionSequence::PlayWithDelay>::Call)
                  .def("PlayFrom", &PlayFromTo)
                  .def("PlayFrom", &PlayFrom)
                  .def("AddElement", &AddElement)
                  .def("RemoveElement", &Live<&CCompositionSequence::RemoveElement>::Call)
                  .def("RegisterParentInfo", &Live<&CCompositionSequence::RegisterParentInfo>::Call)
                  .def("GetDuration", &Live<&CCompositionSequence::GetDuration>::Call)
                  .def("SetDuration", &Live<&CCompositionSequence::SetDuration>::Call)
                  .def("GetSpeed", &Live<&CCompositionSequence::GetSpeed>::Call)
                  .def("SetSpeed", &Live<&CCompositionSequence::SetSpeed>::Call)
                  .def("IsCyclic", &Live<&CCompositionSequence::IsCyclic>::Call)
                  .def("SetCyclic", &Live<&CCompositionSequence::SetCyclic>::Call)
                  .def("Rewind",
                       &Live<static_cast<void (CCompositionSequence::*)(float)>(&CCompositionSequence::Rewind)>::Call)
                  .def("Rewind",
                       &Live<static_cast<void (CCompositionSequence::*)(bool)>(&CCompositionSequence::Rewind)>::Call)
                  .def("IsDestroysOnEnd", &Live<&CCompositionSequence::IsDestroysOnEnd>::Call)
                  .def("SetDestroysOnEnd", &Live<&CCompositionSequence::SetDestroysOnEnd>::Call)
                  .def("Pause", &Live<&CCompositionSequence::Pause>::Call)
                  .def("Resume", &Live<&CCompositionSequence::Resume>::Call)
                  .def("SetConsiderParentOpacity", &Live<&CCompositionSequence::SetConsiderParentOpacity>::Call)
                  .def("GetCurrentTime", &Live<&CCompositionSequence::GetCurrentTime>::Call)
                  .def("SetEndAction", &SetEndAction)
                  .def("SetEndAction", &SetEndActionOf)
                  .def("GetElementByName", &Live<&CCompositionSequence::GetElementByName>::Call)
                  // The clipper's operations again, with the sequence's liveness checked first.
                  .def("SetClippingRect", &LiveOn<CCompositionSequence, &CRenderClipper::SetClippingRect>::Call)
                  .def("ResetClippingRect", &LiveOn<CCompositionSequence, &CRenderClipper::ResetClippingRect>::Call)
                  .def("AssignClippingRect", &LiveOn<CCompositionSequence, &CRenderClipper::AssignClippingRect>::Call),
              def("CreateCompositionSequence", &CreateCompositionSequence)];
    return true;
}
