#include "Quarnel/Scene/CompositionElementScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Render/ResourceManager.h"
#include "Quarnel/Scene/AnimationEffectorEx.h"
#include "Quarnel/Scene/CompositionElement.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

#include <cstdint>
#include <stdexcept>

namespace {

using Quarnel::CCompositionElement;
using Quarnel::ScriptSupport::Live;
using Quarnel::ScriptSupport::RequireLive;
using Quarnel::ScriptSupport::RequireLiveOrNull;

// The transform walk reads the parent at every render: a parent of another composition
// could be deleted with its own sequence while this one still draws.
void SetParentElement(CCompositionElement* self, CCompositionElement* parent)
{
    RequireLive(self);
    RequireLiveOrNull(parent);
    if (parent && (!self->GetOwnerSequence() || parent->GetOwnerSequence() != self->GetOwnerSequence()))
        throw std::runtime_error("SetParentElement: the parent must be an element of the same composition");
    self->SetParentElement(parent);
}

// The element's own animation, dead with the element.
luabind::object GetTexture(CCompositionElement* self, lua_State* L)
{
    return Quarnel::ScriptSupport::OwnedByEntity<Quarnel::CAnimation>(
        L, self, [](CCompositionElement* element) { return element->GetTexture(); });
}

// Colour numbers above 2^31 arrive as Lua numbers beyond the int range.
void SetBlendColor(CCompositionElement* self, double color)
{
    // The step through int64_t keeps negative numbers defined: -1 wraps to 0xFFFFFFFF, the same
    // colour as 4294967295.
    RequireLive(self);
    self->SetBlendColor(static_cast<DWORD>(static_cast<int64_t>(color)));
}

CCompositionElement* CreateCompositionElement(const std::string& textureName)
{
    // The resource manager must exist by now, as its instance is dereferenced unchecked. The new
    // element takes ownership of the animation.
    Quarnel::CAnimation* animation =
        Quarnel::CAnimation::CreateByTextureName(*Quarnel::CResourceManager::Instance(), textureName);
    return new CCompositionElement(animation); // owned by the sequence it is added to
}

} // namespace

bool RegisterCompositionElementScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    module(
        L)[class_<CCompositionElement, PelfroFramework::CEntity>("CompositionElement")
               .def("GetTexture", &GetTexture)
               .def("GetEffector", &Live<&CCompositionElement::GetEffector>::Call)
               .def("GetParentElement", &Live<&CCompositionElement::GetParentElement>::Call)
               .def("SetParentElement", &SetParentElement)
               .def("SetHotSpot", &Live<&CCompositionElement::SetHotSpot>::Call)
               .def("SetVisible", &Live<&CCompositionElement::SetVisible>::Call) // a sequence's override too
               .def("SetBlendColor", &SetBlendColor)
               .def("SetFrameSynchronizationActive", &Live<&CCompositionElement::SetFrameSynchronizationActive>::Call),
           def("CreateCompositionElement", &CreateCompositionElement)];
    return true;
}
