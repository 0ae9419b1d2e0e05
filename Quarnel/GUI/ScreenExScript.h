#pragma once
// Script classes "ButtonListener" and "ListboxListener" (no methods) and "CScreenEx"
// (bases "ScreenEntity", "ButtonListener", "ListboxListener"; no constructor), and the
// function "CreateScreen", whose screen belongs to the entity manager.

bool RegisterScreenExScriptApi();
