/*
 * Makes the one-line text control available to Lua under the class name "Text". Scripts create a
 * field with the factory, since no constructor is bound, and then set its limits and character
 * classes through wrappers that go through Live. The setters only store their values, and the
 * field applies them when it next handles typing or draws; SetText alone acts at once, by posting
 * the change.
 */
#include "Quarnel/GUI/TextFieldScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/TextField.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

namespace {

using Quarnel::CGUIControl;
using Quarnel::CTextField;
using Quarnel::ScriptSupport::Live;

CTextField* CreateTextField()
{
    return Quarnel::ScriptSupport::CreateManaged<CTextField>("CreateTextField");
}

} // namespace

bool RegisterTextFieldScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // CGUIControl has to be registered first, as luabind looks the base up here. The maximum
    // length and the character classes restrict typing only: a script's SetText is taken whole.
    module(L)[class_<CTextField, CGUIControl>("Text")
                  .def("GetText", &Live<&CTextField::GetText>::Call)
                  .def("SetText", &Live<&CTextField::SetText>::Call)
                  .def("IsEditable", &Live<&CTextField::IsEditable>::Call)
                  .def("SetEditable", &Live<&CTextField::SetEditable>::Call)
                  // One entry: two of the same signature would make every call ambiguous.
                  .def("GetMaxLength", &Live<&CTextField::GetMaxLength>::Call)
                  .def("SetMaxLength", &Live<&CTextField::SetMaxLength>::Call)
                  .def("SetTracking", &Live<&CTextField::SetTracking>::Call)
                  .def("GetAcceptsSeparatorCharacters", &Live<&CTextField::GetAcceptsSeparatorCharacters>::Call)
                  .def("SetAcceptsSeparatorCharacters", &Live<&CTextField::SetAcceptsSeparatorCharacters>::Call)
                  .def("GetAcceptsEuropeanCharacters", &Live<&CTextField::GetAcceptsEuropeanCharacters>::Call)
                  .def("SetAcceptsEuropeanCharacters", &Live<&CTextField::SetAcceptsEuropeanCharacters>::Call)
                  .def("GetAcceptsCyrillicCharacters", &Live<&CTextField::GetAcceptsCyrillicCharacters>::Call)
                  .def("SetAcceptsCyrillicCharacters", &Live<&CTextField::SetAcceptsCyrillicCharacters>::Call),
              def("CreateTextField", &CreateTextField)];
    return true;
}
