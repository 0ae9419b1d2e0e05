#include "GUIFixture.h"

#include "Quarnel/GUI/GUIScriptModules.h"
#include "Quarnel/Scene/SceneScriptModules.h"

const std::vector<SScriptModule>& GUITestModules()
{
    static const std::vector<SScriptModule> modules = [] {
        std::vector<SScriptModule> table = GetCoreScriptModules();
        table.push_back(EntityScriptModule());
        table.push_back(AnimExEntityScriptModule());
        table.push_back(GUIControlScriptModule());
        table.push_back(ScreenEntityScriptModule());
        table.push_back(ScreenExScriptModule());
        table.push_back(ScreenControllerScriptModule());
        return table;
    }();
    return modules;
}
