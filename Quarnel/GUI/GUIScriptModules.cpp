/*
 * Describes the GUI's script classes as table entries: the script names a module provides, the
 * names that must exist before it, and the function that registers them. An accessor builds its
 * entry on the first call and returns the same static object afterwards, so references to it stay
 * valid for the rest of the program. Calling an accessor registers nothing; only the function's
 * address is stored. The names are plain strings, so a renamed script class must be changed here
 * as well as in its registration function.
 */
#include "Quarnel/GUI/GUIScriptModules.h"

#include "Quarnel/GUI/ButtonEntityScript.h"
#include "Quarnel/GUI/CheckBoxScript.h"
#include "Quarnel/GUI/GUIControlScript.h"
#include "Quarnel/GUI/GameObjectBaseScript.h"
#include "Quarnel/GUI/GameScreenScript.h"
#include "Quarnel/GUI/ListboxEntityExScript.h"
#include "Quarnel/GUI/ScreenControllerScript.h"
#include "Quarnel/GUI/ScreenEntityScript.h"
#include "Quarnel/GUI/ScreenExScript.h"
#include "Quarnel/GUI/SliderScript.h"
#include "Quarnel/GUI/TextEntityScript.h"
#include "Quarnel/GUI/TextFieldScript.h"

// The root of the control modules: the screens, sliders, check boxes, text and buttons below name
// "GUIControl" as a need, so this entry has to come before them.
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

// The second link of the chain ScreenEntity, CScreenEx, CGameScreen; registering them in another
// order would leave a class without its base.
const SScriptModule& ScreenExScriptModule()
{
    static const SScriptModule module = {{"ButtonListener", "ListboxListener", "CScreenEx", "CreateScreen"},
                                         {"ScreenEntity"},
                                         &RegisterScreenExScriptApi};
    return module;
}

const SScriptModule& ScreenControllerScriptModule()
{
    // The empty second list means that this module can stand anywhere in the order.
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
    // Both bases of the class are listed, as luabind must know them before a derived class is
    // registered.
    static const SScriptModule module = {{"CGameObjectBase", "IsIntersect"},
                                         {"CAutoRegisterEntity", "CRenderClipper"},
                                         &RegisterGameObjectBaseScriptApi};
    return module;
}

const SScriptModule& SliderScriptModule()
{
    static const SScriptModule module = {{"Slider", "CreateSlider"}, {"GUIControl"}, &RegisterSliderScriptApi};
    return module;
}

const SScriptModule& CheckBoxScriptModule()
{
    static const SScriptModule module = {{"CheckBox", "CreateCheckBox"}, {"GUIControl"}, &RegisterCheckBoxScriptApi};
    return module;
}

const SScriptModule& TextFieldScriptModule()
{
    static const SScriptModule module = {{"Text", "CreateTextField"}, {"GUIControl"}, &RegisterTextFieldScriptApi};
    return module;
}

const SScriptModule& TextEntityScriptModule()
{
    static const SScriptModule module = {{"CTextEntity", "CreateTextEntityWOLocalization", "CreateTextEntity"},
                                         {"GUIControl", "CRenderClipper"},
                                         &RegisterTextEntityScriptApi};
    return module;
}

const SScriptModule& ButtonEntityScriptModule()
{
    static const SScriptModule module = {
        {"CButtonEntity", "CreateButton"}, {"GUIControl"}, &RegisterButtonEntityScriptApi};
    return module;
}

// The list boxes hang from "CEntity" directly and not from "GUIControl", and their whole family is
// registered by one function.
const SScriptModule& ListboxEntityExScriptModule()
{
    static const SScriptModule module = {{"GUIEntity", "ListboxEntity", "ListboxEntityEx", "CreateListBoxEntityEx"},
                                         {"CEntity"},
                                         &RegisterListboxEntityExScriptApi};
    return module;
}
