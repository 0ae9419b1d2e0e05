// The GUI fixture's script table is the game's whole table in the game's tests.
#include "Quarnel/Core/Script/ScriptModules.h"
#include "src/Base/ScriptModuleTable.h"

#include <vector>

const std::vector<SScriptModule>& GUITestModules()
{
    return GetGameScriptModules();
}
