/*
 * Exposes the level screen and its tasks to Lua. The screen is checked before use, by RequireLive
 * in the wrappers here or by the Live template in the bindings. GetTask and the iterator made by
 * GetTasks hand out tasks as handles, whose resolver asks the screen again whether it still holds
 * the task. RegisterLevelScreenScriptApi binds all this on the script host's Lua state.
 */
#include "src/Screens/Level/LevelScreenScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/EntityScriptSupport.h"
#include "Quarnel/Scene/EntityHandle.h"
#include "src/Screens/Level/LevelScreen.h"
#include "src/Screens/Level/ScriptedGameScreen.h"

#include <luabind/luabind.hpp>

namespace {

using Quarnel::CGameScreen;
using Quarnel::ScriptSupport::Live;
using Quarnel::ScriptSupport::RequireLive;

// Drops the returned screen, so the script gets no value. The exception of a failing OnLoaded
// passes through to the binding.
void LoadLevelScript(const std::string& className, const std::string& scriptFile)
{
    LoadLevel(className, scriptFile);
}

bool HasTaskKey(const CLevelScreen* self, const std::string& key)
{
    RequireLive(self);
    return self->HasTask(key);
}

bool HasTaskOf(const CLevelScreen* self, const CTask& task)
{
    RequireLive(self);
    return self->HasTask(task);
}

// The level's own task as a handle: dead once the level has freed its tasks.
// Finds the task while its level screen lives and still holds it.
Quarnel::ScriptSupport::ObjectHandle<CTask>::Resolver TaskResolver(CLevelScreen* screen, CTask* task)
{
    const Quarnel::ScriptSupport::EntityHandle<CLevelScreen> level(screen);
    // The task's address is only compared until HoldsTask has found it in the live screen's list.
    // Once the screen or the task is gone the result is null.
    return [level, task]() -> CTask* {
        CLevelScreen* live = level.Get();
        return live && PelfroFramework::CEntity::IsLiveAddress(live) && live->HoldsTask(task) ? task : nullptr;
    };
}

luabind::object GetTask(CLevelScreen* self, const std::string& objectName)
{
    RequireLive(self);
    // Throws std::out_of_range for a name without a task, so the script gets an error and not an
    // empty handle.
    CTask& task = self->GetTask(objectName);
    return Quarnel::ScriptSupport::HandleObject<CTask>(ScriptHost::Instance().GetLuaState(), TaskResolver(self, &task));
}

// The iterator walks by position, so tasks added during the loop are reached too and a
// screen deleted meanwhile ends the loop.
int NextTask(lua_State* L)
{
    // The upvalues are the screen's address, its serial and the next position. The address may be
    // stale by now, so it is checked together with the serial before anything reads through it.
    auto* screen = static_cast<CLevelScreen*>(lua_touserdata(L, lua_upvalueindex(1)));
    const auto serial = static_cast<uint64_t>(lua_tonumber(L, lua_upvalueindex(2)));
    const auto position = static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(3)));
    if (!PelfroFramework::CEntity::IsLive(screen, serial) || !PelfroFramework::CEntity::IsLiveAddress(screen))
        return 0;
    std::list<CTask>& tasks = screen->GetTasks();
    // With two tasks, the calls at positions 0 and 1 give a task each; the third finds 2, returns
    // nothing, and that ends a Lua for loop.
    if (position >= tasks.size())
        return 0;
    auto it = tasks.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(position));
    // The position is kept in the closure itself, so each iterator has its own place.
    lua_pushinteger(L, static_cast<lua_Integer>(position + 1));
    lua_replace(L, lua_upvalueindex(3));
    Quarnel::ScriptSupport::PushHandle<CTask>(L, TaskResolver(screen, &*it));
    return 1;
}

luabind::object GetTasks(CLevelScreen* self)
{
    RequireLive(self);
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // The order of these three values must match the upvalue indices that NextTask reads.
    lua_pushlightuserdata(L, self);
    lua_pushnumber(L, static_cast<lua_Number>(self->GetSerial()));
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, &NextTask, 3);
    // The object keeps its own reference to the closure, so the stack slot can be popped.
    luabind::object iterator(luabind::from_stack(L, -1));
    lua_pop(L, 1);
    return iterator;
}

} // namespace

bool RegisterLevelScreenScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // HasTask is registered twice, and luabind chooses by the argument: a text key or a task.
    module(L)[class_<CLevelScreen, CGameScreen, Quarnel::ScriptSupport::EntityHandle<CLevelScreen>>("CLevelScreen")
                  .def(constructor<const std::string&, const std::string&>())
                  .def("GetTasks", &GetTasks)
                  .def("AddTask", &Live<&CLevelScreen::AddTask>::Call)
                  .def("IsTaskObject", &Live<&CLevelScreen::IsTaskObject>::Call)
                  .def("HasTaskObjects", &Live<&CLevelScreen::HasTaskObjects>::Call)
                  .def("GetPanel", &Live<&CLevelScreen::GetPanel>::Call)
                  .def("GetInventory", &Live<&CLevelScreen::GetInventory>::Call)
                  .def("GetNTasks", &Live<&CLevelScreen::GetNTasks>::Call)
                  .def("GetTask", &GetTask)
                  .def("HasTask", &HasTaskKey)
                  .def("HasTask", &HasTaskOf)
                  .def("DestroySelf", &Live<&CLevelScreen::DestroySelf>::Call),
              def("load_level", &LoadLevelScript)];
    return true;
}

const SScriptModule& LevelScreenScriptModule()
{
    static const SScriptModule module = {
        {"CLevelScreen", "load_level"}, {"CGameScreen"}, &RegisterLevelScreenScriptApi};
    return module;
}
