#include "src/Base/ScriptModuleTable.h"

#include "Quarnel/Scene/SceneScriptModules.h"

// Each module joins at its place in the order when it is built; see ScriptModules.cpp.
const std::vector<SScriptModule>& GetGameScriptModules()
{
    static const std::vector<SScriptModule> modules = [] {
        std::vector<SScriptModule> table = GetCoreScriptModules();
        table.push_back(EntityScriptModule());
        table.push_back(SpriteExEntityScriptModule());
        table.push_back(MouseHolderScriptModule());
        table.push_back(AnimExEntityScriptModule());
        return table;
    }();
    return modules;
}
