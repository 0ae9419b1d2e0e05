// The GUI fixture's script modules in the game's test program: the game's own table, so game
// classes derived from the GUI's are registered too.
#include "../Quarnel/GUI/GUIFixture.h"

#include "src/Base/ScriptModuleTable.h"

const std::vector<SScriptModule>& GUITestModules()
{
    return GetGameScriptModules();
}
