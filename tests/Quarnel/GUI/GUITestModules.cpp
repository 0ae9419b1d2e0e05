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
        return table;
    }();
    return modules;
}
