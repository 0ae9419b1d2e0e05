/*
 * Lets Lua create screens, put entities and animations on them, and finish them. The listener
 * classes are registered without methods so that a screen can be passed wherever a listener is
 * expected.
 */
#include "Quarnel/GUI/ScreenExScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/Timer/TimerHandle.h"
#include "Quarnel/GUI/ScreenEx.h"
#include "Quarnel/Scene/AnimExEntity.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

namespace {

using PelfroFramework::CButtonListener;
using PelfroFramework::CEntity;
using PelfroFramework::CListboxListener;
using Quarnel::CScreenEntity;
using Quarnel::CScreenEx;
using Quarnel::ScriptSupport::Live;
using Quarnel::ScriptSupport::RequireLive;

// Nil or a deleted entity is a script error.
void AttachElement(CScreenEx* self, CEntity* entity)
{
    RequireLive(self);
    // CScreenEx::AttachElement would silently ignore null; this check reports it to the script
    // instead.
    RequireLive(entity);
    self->AttachElement(entity);
}

CScreenEx* CreateScreen()
{
    // Returned without an adopt policy, so Lua does not delete it. The name is empty.
    return new CScreenEx(""); // registered with the entity manager by its constructor
}

} // namespace

bool RegisterScreenExScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // The listeners come first because luabind needs them registered before the class that names
    // them as bases.
    module(L)[class_<CButtonListener>("ButtonListener"), class_<CListboxListener>("ListboxListener"),
              class_<CScreenEx, bases<CScreenEntity, CButtonListener, CListboxListener>>("CScreenEx")
                  .def("GetTimer", &Live<&CScreenEx::GetTimer>::Call)
                  .def("CreateAnimation", &Live<&CScreenEx::CreateAnimation>::Call)
                  .def("CreateAnimationByRef", &Live<&CScreenEx::CreateAnimationByRef>::Call)
                  .def("Finish", &Live<&CScreenEx::Finish>::Call)
                  .def("AttachElement", &AttachElement),
              def("CreateScreen", &CreateScreen)];
    return true;
}
