#pragma once
// Script classes "CGameStateRecord" (constructor without arguments; "AddValue", "HasValue",
// "GetSize", "Get") and "CGameState" (constructor (path); "AddState", "SetState",
// "HasState", "GetState", "RemoveState", "RemoveStateValue", "Clear", each with and
// without a tag; "GetPath", "Save", "Load"), and the global "DEFAULT_TAG_NAME", set first.
//
// A game state made by a script belongs to its Lua object and writes its file when the
// object is collected. "GetState" hands out the state's shared record: changes made
// through it change the state, and it stays usable after the state is removed or
// reloaded (it is then detached). Arguments of the wrong type are Lua errors.

bool RegisterGameStateScriptApi();
