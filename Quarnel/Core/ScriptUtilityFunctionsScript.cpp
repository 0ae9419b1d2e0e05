/*
 * Binds the engine's utility functions, and the list types they return, to Lua through luabind.
 * The free functions in the unnamed namespace are thin adapters: list access is checked before it
 * touches the vector, and engine access copes with there being no engine yet.
 * ScriptUtilityScriptFunctions gathers them into one scope, which takes effect only when the
 * caller declares it in a module. Lists reach scripts by value, so a script changing its list
 * leaves the engine's data alone.
 */
#include "Quarnel/Core/ScriptUtilityFunctionsScript.h"

#include "Kit/hgeAnimation.h"
#include "Kit/hgeResourceManager.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/KeyboardOwner.h"
#include "Quarnel/Core/Script/ObjectHandle.h"
#include "Quarnel/Core/ScriptUtilityFunctions.h"

#include <luabind/luabind.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using StringList = std::vector<std::string>;
using ToolList = std::vector<Quarnel::SToolInfo>;

// Indexes count from 0, unlike Lua tables: with three entries, 2 passes and 3 throws, and an empty
// list refuses even 0. The exception is what reaches the script as a Lua error, so className is
// the script's name for the list.
template <typename List> void RequireIndex(const List& list, unsigned index, const char* className)
{
    if (index >= list.size())
        throw std::out_of_range(std::string(className) + ": index " + std::to_string(index) + " is past the end (size " +
                                std::to_string(list.size()) + ")");
}

std::string StringListGet(const StringList& list, unsigned index)
{
    RequireIndex(list, index, "vector_string");
    return list[index];
}

void StringListErase(StringList& list, unsigned index)
{
    RequireIndex(list, index, "vector_string");
    // Later entries move down by one: erasing 1 from a, b, c leaves c at 1, so a loop that erases
    // must not advance past it. The check has to come first, since an iterator beyond the end is
    // undefined behaviour.
    list.erase(list.begin() + index);
}

void StringListPushBack(StringList& list, const std::string& text)
{
    list.push_back(text);
}

unsigned StringListSize(const StringList& list)
{
    return unsigned(list.size());
}

void StringListClear(StringList& list)
{
    list.clear();
}

Quarnel::SToolInfo ToolListGet(const ToolList& list, unsigned index)
{
    RequireIndex(list, index, "vector_tool_info");
    // Returns a copy of the record; a script writing to its fields does not alter the list.
    return list[index];
}

unsigned ToolListSize(const ToolList& list)
{
    return unsigned(list.size());
}

// The cached list, handed out as a copy: scripts own what they get.
ToolList ParseTools(const std::string& folder)
{
    return *Quarnel::ParseToolsDirectory(folder);
}

ToolList ParseToolsWithRoles(const std::string& folder, const std::string& inventoryRole, const std::string& windowRole)
{
    return *Quarnel::ParseToolsDirectory(folder, inventoryRole, windowRole);
}

// The angle is taken by value: scripts get nothing back, as the reference form gives them.
void FixAngle(float angle)
{
    Quarnel::fix_angle(angle);
}

bool InputGetKeyState(int key)
{
    PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
    // The order matters: the pointers are tested before use, and the keyboard owner is asked
    // before the key is read, so a key the game may not read counts as up.
    return engine && engine->GetKit() && Quarnel::CKeyboardOwner::GameMayRead(key) &&
           engine->GetKit()->Input_GetKeyState(key);
}

hgeResourceManager* KitResources()
{
    PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
    return engine ? engine->GetResourceManager() : nullptr;
}

// The resource manager frees its animations at a purge: the script's handle lives while the
// engine's manager holds that same animation under the name.
luabind::object GetAnimation(const std::string& name, lua_State* L)
{
    hgeResourceManager* resources = KitResources();
    hgeAnimation* animation = resources ? resources->GetAnimation(name.c_str()) : nullptr;
    // The name is captured by value because the lambda outlives this call. The old pointer is only
    // compared, never dereferenced, so it may dangle after a purge; an animation reloaded at
    // another address yields null.
    return Quarnel::ScriptSupport::HandleObject<hgeAnimation>(L, [name, animation]() -> hgeAnimation* {
        hgeResourceManager* now = KitResources();
        return animation && now && now->IsLoaded(RES_ANIMATION, name.c_str()) &&
                       now->GetAnimation(name.c_str()) == animation
                   ? animation
                   : nullptr;
    });
}

} // namespace

luabind::scope ScriptUtilityScriptFunctions()
{
    using namespace luabind;
    using Quarnel::SToolInfo;
    // No constructors are registered, so scripts obtain these objects only from the functions
    // below. Both ParseToolsDirectory entries share a name and are told apart by argument count.
    return class_<StringList>("vector_string")
               .def("push_back", &StringListPushBack)
               .def("get", &StringListGet)
               .def("size", &StringListSize)
               .def("clear", &StringListClear)
               .def("erase", &StringListErase),
           class_<SToolInfo>("ToolInfo")
               .def_readwrite("toolName", &SToolInfo::toolName)
               .def_readwrite("toolInvPath", &SToolInfo::toolInvPath)
               .def_readwrite("toolWindowPath", &SToolInfo::toolWindowPath),
           class_<ToolList>("vector_tool_info").def("get", &ToolListGet).def("size", &ToolListSize),
           def("IsDebugMode", &Quarnel::IsDebugMode), def("IsBuildForCustomerMode", &Quarnel::IsBuildForCustomerMode),
           def("ExplodeString", &Quarnel::ExplodeString), def("fix_angle", &FixAngle),
           def("Input_GetKeyState", &InputGetKeyState), def("GetAnimation", &GetAnimation),
           def("ParseToolsDirectory", &ParseToolsWithRoles), def("ParseToolsDirectory", &ParseTools),
           def("ExtractFileExtention", &Quarnel::ExtractFileExtention),
           def("ExtractFileName", &Quarnel::ExtractFileName), def("ExtractFilePath", &Quarnel::ExtractFilePath),
           def("IsFileExists", &Quarnel::IsFileExists), def("ParseDirectory", &Quarnel::ParseDirectory);
}
