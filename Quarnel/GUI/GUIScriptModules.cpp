#include "Quarnel/GUI/GUIScriptModules.h"

#include "Quarnel/GUI/ButtonEntityScript.h"
#include "Quarnel/GUI/CheckBoxScript.h"
#include "Quarnel/GUI/GUIControlScript.h"
#include "Quarnel/GUI/ListboxEntityExScript.h"
#include "Quarnel/GUI/SliderScript.h"
#include "Quarnel/GUI/TextEntityScript.h"
#include "Quarnel/GUI/TextFieldScript.h"

const SScriptModule& GUIControlScriptModule()
{
    static const SScriptModule module = {{"RefCounter", "GUIControl"}, {"CEntity"}, &RegisterGUIControlScriptApi};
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

const SScriptModule& ListboxEntityExScriptModule()
{
    static const SScriptModule module = {{"GUIEntity", "ListboxEntity", "ListboxEntityEx", "CreateListBoxEntityEx"},
                                         {"CEntity"},
                                         &RegisterListboxEntityExScriptApi};
    return module;
}
