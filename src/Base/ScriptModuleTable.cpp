#include "src/Base/ScriptModuleTable.h"

// Each module joins at its place in the order when it is built; see ScriptModules.cpp.
const std::vector<SScriptModule>& GetGameScriptModules()
{
    static const std::vector<SScriptModule> modules = [] {
        std::vector<SScriptModule> table = GetCoreScriptModules();
        return table;
    }();
    return modules;
}
