#pragma once
// The GUI's script modules; the game's table lists each at its place in the order.

#include "Quarnel/Core/Script/ScriptModules.h"

const SScriptModule& GUIControlScriptModule();
const SScriptModule& ScreenEntityScriptModule();
const SScriptModule& ScreenExScriptModule();
const SScriptModule& ScreenControllerScriptModule();
const SScriptModule& GameScreenScriptModule();
const SScriptModule& GameObjectBaseScriptModule();
const SScriptModule& SliderScriptModule();
const SScriptModule& CheckBoxScriptModule();
const SScriptModule& TextFieldScriptModule();
const SScriptModule& TextEntityScriptModule();
const SScriptModule& ButtonEntityScriptModule();
const SScriptModule& ListboxEntityExScriptModule();
