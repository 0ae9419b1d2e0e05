#include "Quarnel/GUI/GUIScriptModules.h"

#include "Quarnel/GUI/GUIControlScript.h"
#include "Quarnel/GUI/GameObjectBaseScript.h"
#include "Quarnel/GUI/GameScreenScript.h"
#include "Quarnel/GUI/ScreenControllerScript.h"
#include "Quarnel/GUI/ScreenEntityScript.h"
#include "Quarnel/GUI/ScreenExScript.h"

const SScriptModule& GUIControlScriptModule()
{
    static const SScriptModule module = {{"RefCounter", "GUIControl"}, {"CEntity"}, &RegisterGUIControlScriptApi};
    return module;
}

const SScriptModule& ScreenEntityScriptModule()
{
    static const SScriptModule module = {{"ScreenEntity"}, {"GUIControl"}, &RegisterScreenEntityScriptApi};
    return module;
}

const SScriptModule& ScreenExScriptModule()
{
    static const SScriptModule module = {{"ButtonListener", "ListboxListener", "CScreenEx", "CreateScreen"},
                                         {"ScreenEntity"},
                                         &RegisterScreenExScriptApi};
    return module;
}

const SScriptModule& ScreenControllerScriptModule()
{
    static const SScriptModule module = {{"ScreentController"}, {}, &RegisterScreenControllerScriptApi};
    return module;
}

const SScriptModule& GameScreenScriptModule()
{
    static const SScriptModule module = {{"CGameScreen"}, {"CScreenEx"}, &RegisterGameScreenScriptApi};
    return module;
}

const SScriptModule& GameObjectBaseScriptModule()
{
    static const SScriptModule module = {{"CGameObjectBase", "IsIntersect"},
                                         {"CAutoRegisterEntity", "CRenderClipper"},
                                         &RegisterGameObjectBaseScriptApi};
    return module;
}
