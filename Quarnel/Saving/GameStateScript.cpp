#include "Quarnel/Saving/GameStateScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Saving/GameState.h"

#include <luabind/luabind.hpp>
#include <luabind/std_shared_ptr_converter.hpp>

#include <cmath>
#include <memory>
#include <string>

namespace {

using Quarnel::CGameState;
using Record = CGameState::CGameStateRecord;
using RecordPtr = std::shared_ptr<Record>;

// The index comes as a Lua number: a negative, huge or NaN index would otherwise
// wrap or overflow on its way to unsigned and pick a wrong value. Past the end: empty.
std::string GetValueAt(const Record& record, lua_Number index)
{
    if (!(index >= 0) || index >= static_cast<lua_Number>(record.GetSize()))
        return std::string();
    return record.Get(static_cast<unsigned>(index));
}

void AddStateDefault(CGameState& state, const std::string& name, const std::string& value)
{
    state.AddState(name, value);
}

void SetStateDefault(CGameState& state, const std::string& name, const std::string& value)
{
    state.SetState(name, value);
}

bool HasStateDefault(const CGameState& state, const std::string& name)
{
    return state.HasState(name);
}

// Scripts keep the record as long as they like, so they get the shared one, never a
// reference into the state's map.
RecordPtr GetStateTagged(CGameState& state, const std::string& name, const std::string& tag)
{
    return state.GetStateShared(name, tag);
}

RecordPtr GetStateDefault(CGameState& state, const std::string& name)
{
    return state.GetStateShared(name);
}

void RemoveStateDefault(CGameState& state, const std::string& name)
{
    state.RemoveState(name);
}

void RemoveStateValueDefault(CGameState& state, const std::string& name, const std::string& value)
{
    state.RemoveStateValue(name, value);
}

} // namespace

bool RegisterGameStateScriptApi()
{
    using luabind::class_;
    using luabind::constructor;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    luabind::globals(L)["DEFAULT_TAG_NAME"] = std::string(CGameState::DEFAULT_TAG_NAME);
    luabind::module(L)[class_<Record, RecordPtr>("CGameStateRecord")
                           .def(constructor<>())
                           .def("AddValue", &Record::AddValue)
                           .def("HasValue", &Record::HasValue)
                           .def("GetSize", &Record::GetSize)
                           .def("Get", &GetValueAt)];
    // The one-argument constructor is the one whose object writes its file when it goes.
    luabind::module(L)[class_<CGameState>("CGameState")
                           .def(constructor<const std::string&>())
                           .def("AddState", &CGameState::AddState)
                           .def("AddState", &AddStateDefault)
                           .def("SetState", &CGameState::SetState)
                           .def("SetState", &SetStateDefault)
                           .def("HasState", &CGameState::HasState)
                           .def("HasState", &HasStateDefault)
                           .def("GetState", &GetStateTagged)
                           .def("GetState", &GetStateDefault)
                           .def("RemoveState", &CGameState::RemoveState)
                           .def("RemoveState", &RemoveStateDefault)
                           .def("RemoveStateValue", &CGameState::RemoveStateValue)
                           .def("RemoveStateValue", &RemoveStateValueDefault)
                           .def("Clear", static_cast<void (CGameState::*)(const std::string&)>(&CGameState::Clear))
                           .def("Clear", static_cast<void (CGameState::*)()>(&CGameState::Clear))
                           .def("GetPath", &CGameState::GetPath)
                           .def("Save", &CGameState::Save)
                           .def("Load", &CGameState::Load)];
    return true;
}
