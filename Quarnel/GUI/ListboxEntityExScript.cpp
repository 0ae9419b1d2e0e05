/*
 * Makes the list box usable from Lua: a factory function creates one, and the bound methods fill,
 * style and query it. The methods go through the Live wrapper instead of being bound directly.
 * They are all defined on the most derived class, so a script holding a plain "ListboxEntity"
 * finds none of them.
 */
#include "Quarnel/GUI/ListboxEntityExScript.h"

#include "Kit/hgeSprite.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/ListboxEntityEx.h"
#include "Quarnel/Scene/EntityManager.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

#include <stdexcept>

namespace {

using PelfroFramework::CEntity;
using PelfroFramework::CGUIEntity;
using PelfroFramework::CListboxEntity;
using PelfroFramework::CListboxListener;
using Quarnel::CListboxEntityEx;
using Quarnel::ScriptSupport::Live;
using Quarnel::ScriptSupport::RequireLive;

// The list box stores the listener without owning it, so the listener must stay alive as long as
// presses can reach the box. A CScreenEx can be passed, being a listener itself.
CListboxEntityEx* CreateListBoxEntityEx(const std::string& name, CListboxListener* listener)
{
    return Quarnel::ScriptSupport::CreateManaged<CListboxEntityEx>("CreateListBoxEntityEx", name, listener);
}

} // namespace

bool RegisterListboxEntityExScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // Bases come before derived classes, as luabind needs; CEntity must already be registered. The
    // two "SetSelectSprite" overloads are told apart by argument type: copying an animation as a
    // plain sprite would lose its frames.
    module(L)[class_<CGUIEntity, CEntity>("GUIEntity"), class_<CListboxEntity, CGUIEntity>("ListboxEntity"),
              class_<CListboxEntityEx, CListboxEntity>("ListboxEntityEx")
                  .def("SetSelectSprite", &Live<&CListboxEntityEx::SetSelectSprite>::Call)
                  .def("SetSelectSprite", &Live<&CListboxEntityEx::SetSelectAnimation>::Call)
                  .def("SetRectSize", &Live<&CListboxEntity::SetRectSize>::Call)
                  .def("SetFont", &Live<&CListboxEntityEx::SetFont>::Call)
                  .def("SetSelectFont", &Live<&CListboxEntityEx::SetSelectFont>::Call)
                  .def("RemoveAllItems", &Live<&CListboxEntity::RemoveAllItems>::Call)
                  .def("AddItem", &Live<&CListboxEntity::AddItem>::Call)
                  .def("SetSelectedPos", &Live<&CListboxEntity::SetSelectedPos>::Call)
                  .def("GetSelectedName", &Live<&CListboxEntityEx::GetSelectedName>::Call)
                  .def("SetLineHeight", &Live<&CListboxEntity::SetLineHeight>::Call)
                  .def("GetLineHeight", &Live<&CListboxEntity::GetLineHeight>::Call)
                  .def("SetDisplaySelectionUnderText", &Live<&CListboxEntityEx::SetDisplaySelectionUnderText>::Call),
              def("CreateListBoxEntityEx", &CreateListBoxEntityEx)];
    return true;
}
