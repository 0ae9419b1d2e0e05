#include "GUIFixture.h"

#include "Quarnel/GUI/GUIScriptModules.h"
#include "Quarnel/Render/RenderClipperScript.h"
#include "Quarnel/Scene/SceneScriptModules.h"

const std::vector<SScriptModule>& GUITestModules()
{
    static const std::vector<SScriptModule> modules = [] {
        std::vector<SScriptModule> table = GetCoreScriptModules();
        table.push_back({{"CRenderClipper"}, {}, &RegisterRenderClipperScriptClass});
        table.push_back(EntityScriptModule());
        table.push_back(AnimExEntityScriptModule());
        table.push_back(GUIControlScriptModule());
        table.push_back(SliderScriptModule());
        table.push_back(CheckBoxScriptModule());
        table.push_back(TextFieldScriptModule());
        table.push_back(TextEntityScriptModule());
        table.push_back(ButtonEntityScriptModule());
        table.push_back(ListboxEntityExScriptModule());
        return table;
    }();
    return modules;
}
