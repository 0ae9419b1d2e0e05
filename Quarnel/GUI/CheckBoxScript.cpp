/*
 * Binds the check box to Lua with liveness-checked methods and a factory; no constructor is bound,
 * so a script makes a box through CreateCheckBox.
 */
#include "Quarnel/GUI/CheckBoxScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/CheckBox.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

namespace {

using Quarnel::CCheckBox;
using Quarnel::CGUIControl;
using Quarnel::ScriptSupport::Live;

CCheckBox* CreateCheckBox()
{
    return Quarnel::ScriptSupport::CreateManaged<CCheckBox>("CreateCheckBox");
}

} // namespace

bool RegisterCheckBoxScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // The base class CGUIControl must already be registered, as luabind looks it up here.
    module(L)[class_<CCheckBox, CGUIControl>("CheckBox")
                  .def("GetState", &Live<&CCheckBox::GetState>::Call)
                  .def("SetState", &Live<&CCheckBox::SetState>::Call)
                  .def("SetOnTexture", &Live<&CCheckBox::SetOnTexture>::Call)
                  .def("SetOffTexture", &Live<&CCheckBox::SetOffTexture>::Call),
              def("CreateCheckBox", &CreateCheckBox)];
    return true;
}
