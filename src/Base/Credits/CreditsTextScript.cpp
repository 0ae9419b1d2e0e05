/*
 * Exposes the credits entity to Lua through luabind. The registration function binds the class and
 * its factory to the script host's state, and the module record carries that function together
 * with the names involved. The colour setters go through wrappers here because scripts pass
 * numbers as doubles, while the other methods are bound through Live.
 */
#include "src/Base/Credits/CreditsTextScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/EntityScriptSupport.h"
#include "src/Base/Credits/CreditsText.h"

#include <luabind/luabind.hpp>

namespace {

using Quarnel::ScriptSupport::Live;

// Owned by the entity manager from birth: the script gets a plain reference.
CCreditsText* CreateCreditsText()
{
    return new CCreditsText();
}

// Colours arrive as doubles; a 64-bit integer keeps negative or huge values defined.
void SetColorGroup(CCreditsText* self, double color)
{
    // Checked before the object is touched, since the entity manager owns it and a script may hold
    // the reference longer.
    Quarnel::ScriptSupport::RequireLive(self);
    self->SetColorGroup(static_cast<uint32_t>(static_cast<int64_t>(color)));
}

void SetColorName(CCreditsText* self, double color)
{
    Quarnel::ScriptSupport::RequireLive(self);
    // For example 4294901760.0 becomes 0xFFFF0000 and -1.0 becomes 0xFFFFFFFF.
    self->SetColorName(static_cast<uint32_t>(static_cast<int64_t>(color)));
}

} // namespace

bool RegisterCreditsTextScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    module(L)[class_<CCreditsText, bases<Quarnel::CAutoRegisterEntity, Quarnel::CRenderClipper>>("CreditsText")
                  .def("SetCyclic", &Live<&CCreditsText::SetCyclic>::Call)
                  .def("SetSpeed", &Live<&CCreditsText::SetSpeed>::Call)
                  .def("SetRect", &Live<&CCreditsText::SetRect>::Call)
                  .def("SetColorGroup", &SetColorGroup)
                  .def("SetColorName", &SetColorName),
              def("CreateCreditsText", &CreateCreditsText)];
    return true;
}

const SScriptModule& CreditsTextScriptModule()
{
    // The names must match those registered above.
    static const SScriptModule module = {{"CreditsText", "CreateCreditsText"}, {"CAutoRegisterEntity", "CRenderClipper"},
                                         &RegisterCreditsTextScriptApi};
    return module;
}
