#include "Quarnel/GUI/GUIScriptModules.h"

#include "Quarnel/GUI/GUIControlScript.h"

const SScriptModule& GUIControlScriptModule()
{
    static const SScriptModule module = {{"RefCounter", "GUIControl"}, {"CEntity"}, &RegisterGUIControlScriptApi};
    return module;
}
