/*
 * Exposes the play field to Lua: a class deriving from the script class "CEntity", plus two free
 * functions for the tracking flag that all play fields share. Most methods are bound straight to
 * members through the Live adapters. The wrappers here serve calls that need more: an argument
 * checked, a vector split into coordinates, or a task turned into names. Each wrapper checks the
 * play field before using it, because a script can keep a reference longer than the entity manager
 * keeps the object.
 */
#include "src/Screens/Level/PlayField/PlayFieldScript.h"

#include "Kit/hgeVector.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/Timer/TimerHandle.h"
#include "Quarnel/GUI/GameObjectBase.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Scene/EntityScriptSupport.h"
#include "Quarnel/Scene/EntityHandle.h"
#include "src/Screens/Level/LevelScreen.h"
#include "src/Screens/Level/PlayField/PlayField.h"

#include <luabind/luabind.hpp>

#include <stdexcept>

namespace {

using Quarnel::CAnimation;
using Quarnel::CGameObjectBase;
using Quarnel::ScriptSupport::Live;
using Quarnel::ScriptSupport::LiveOn;
using Quarnel::ScriptSupport::RequireLive;
using Quarnel::ScriptSupport::RequireLiveOrNull;

// The object takes the script's animation as the script keeps it: both hold it, so the
// script's later changes reach the object and the last holder frees it. An animation
// another holder owns alone (an element's, a control's) is copied instead.
CGameObjectBase* CreateObject(CPlayField* self, const std::string& name, CAnimation* animation, float x, float y,
                              float z, float angle, float scaleX, float scaleY)
{
    RequireLive(self);
    // A Lua nil arrives as a null pointer, so this must come before the dereference below. luabind
    // turns the exception into a Lua error in the calling script.
    if (!animation)
        throw std::runtime_error("CreateObject needs an animation");
    // Only a raw pointer is passed on, so held has to stay in scope until the play field's
    // CreateObject has returned.
    Quarnel::CPointer<CAnimation> held = CAnimation::ShareOrCopy(*animation);
    return self->CreateObject(name, held.Get(), x, y, z, angle, scaleX, scaleY);
}

CGameObjectBase* FindObjectByPos(const CPlayField* self, const hgeVector& point)
{
    RequireLive(self);
    return self->FindObjectByPos(point.x, point.y);
}

void OnObjectFound(CPlayField* self, CGameObjectBase* object)
{
    RequireLive(self);
    // The found object is an entity with its own lifetime, so a live play field says nothing about
    // it. Null is not accepted here, unlike in OnToolFound.
    RequireLive(object);
    self->OnObjectFound(object);
}

void OnToolFound(CPlayField* self, const std::string& tool, CGameObjectBase* object, CGameObjectBase* object2)
{
    RequireLive(self);
    // Either object may be null and is passed on as such, so the play field's OnToolFound has to
    // cope with null.
    RequireLiveOrNull(object);
    RequireLiveOrNull(object2);
    self->OnToolFound(tool, object, object2);
}

// Works on its own copy of the task and adds only the names still to be found at the time of the
// call. The play field keeps names, not the task, so later changes to the task do not alter the
// ignored set.
void IgnoreTaskObjects(CPlayField* self, CTask task)
{
    RequireLive(self);
    for (const std::string& name : task.GetObjects())
        self->IgnoreOnTestPoint(name);
}

// The ignored set keeps no count: if two tasks both list "key" and both were ignored, one call for
// either task makes "key" hittable again.
void DoNotIgnoreTaskObjects(CPlayField* self, CTask task)
{
    RequireLive(self);
    for (const std::string& name : task.GetObjects())
        self->DoNotIgnoreOnTestPoint(name);
}

void ShowWrongObjectEffect(CPlayField* self)
{
    RequireLive(self);
}

} // namespace

// The base "CEntity" must already be registered in the same Lua state, since luabind looks it up
// when the class is created.
bool RegisterPlayFieldScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // The entity manager owns a play field a script constructs, as every one.
    module(L)[class_<CPlayField, PelfroFramework::CEntity, Quarnel::ScriptSupport::EntityHandle<CPlayField>>("CPlayField")
                  .def(constructor<CLevelScreen*>())
                  .def("GetName", &LiveOn<CPlayField, &PelfroFramework::CEntity::GetName>::Call)
                  .def("CreateObject", &CreateObject)
                  .def("HasObject", &Live<&CPlayField::HasObject>::Call)
                  .def("GetObject", &Live<&CPlayField::GetObject>::Call)
                  .def("DeleteObject", &Live<&CPlayField::DeleteObject>::Call)
                  .def("FindObjectByPos", &FindObjectByPos)
                  .def("GetLevelScreen", &Live<&CPlayField::GetLevelScreen>::Call)
                  .def("SetTool", &Live<&CPlayField::SetTool>::Call)
                  .def("GetTool", &Live<&CPlayField::GetTool>::Call)
                  .def("OnObjectFound", &OnObjectFound)
                  .def("OnToolFound", &OnToolFound)
                  .def("IgnoreOnTestPoint", &Live<&CPlayField::IgnoreOnTestPoint>::Call)
                  .def("DoNotIgnoreOnTestPoint", &Live<&CPlayField::DoNotIgnoreOnTestPoint>::Call)
                  .def("IsIgnoredOnTestPoint", &Live<&CPlayField::IsIgnoredOnTestPoint>::Call)
                  .def("IgnoreTaskObjectsOnTestPoint", &IgnoreTaskObjects)
                  .def("DoNotIgnoreTaskObjectsOnTestPoint", &DoNotIgnoreTaskObjects)
                  .def("UpdateObjectUnderMouse", &Live<&CPlayField::UpdateObjectUnderMouse>::Call)
                  .def("Go", &Live<&CPlayField::Go>::Call)
                  .def("Stop", &Live<&CPlayField::Stop>::Call)
                  .def("ShowWrongObjectEffect", &ShowWrongObjectEffect)
                  .def("GetTimer", &Live<&CPlayField::GetTimer>::Call)
                  .def("GetMaxObjectZ", &Live<&CPlayField::GetMaxObjectZ>::Call)
                  .def("Hint", &Live<&CPlayField::Hint>::Call),
              def("SetTrackObjectUnderMouse", &CPlayField::SetTrackObjectUnderMouse),
              def("GetTrackObjectUnderMouse", &CPlayField::GetTrackObjectUnderMouse)];
    return true;
}

const SScriptModule& PlayFieldScriptModule()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The first list repeats the global names registered above and must change along with
    // them; the second names the base class needed.
    static const SScriptModule module = {{"CPlayField", "SetTrackObjectUnderMouse", "GetTrackObjectUnderMouse"},
                                         {"CEntity"},
                                         &RegisterPlayFieldScriptApi};
    return module;
}
