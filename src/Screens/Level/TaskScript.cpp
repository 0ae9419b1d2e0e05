/*
 * Binds CTask to Lua so that scripts can build a task, add objects to it, query it and report
 * finds.
 */
#include "src/Screens/Level/TaskScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "src/Screens/Level/Task.h"

#include <luabind/luabind.hpp>

bool RegisterTaskScriptClass()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // luabind does not see C++ default arguments, so each argument count has a constructor of its
    // own: CTask("key") takes the first and gets an empty plural and an inactive task.
    module(L)[class_<CTask>("CTask")
                  .def(constructor<const std::string&>())
                  .def(constructor<const std::string&, const std::string&>())
                  .def(constructor<const std::string&, const std::string&, bool>())
                  .def("AddObject", &CTask::AddObject)
                  .def("HasObject", &CTask::HasObject)
                  .def("GetTextSingular", &CTask::GetTextSingular)
                  .def("GetTextPlural", &CTask::GetTextPlural)
                  .def("IsActiveObjectTask", &CTask::IsActiveObjectTask)
                  .def("GetNumberOfObjects", &CTask::GetNumberOfObjects)
                  .def("GetNumberOfObjectsWithFindAnimationPlaying", &CTask::GetNumberOfObjectsWithFindAnimationPlaying)
                  .def("OnObjectFound", &CTask::OnObjectFound)];
    return true;
}

const SScriptModule& TaskScriptModule()
{
    // The second list is empty because CTask is bound without a base class.
    static const SScriptModule module = {{"CTask"}, {}, &RegisterTaskScriptClass};
    return module;
}
