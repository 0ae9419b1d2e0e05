#pragma once
// The script API's modules in the one order in which the script host registers them.
//
// The full table names registration functions of every layer, so it lives in the top
// layer (the game) and is installed there before the script host is first used; each
// layer's tests install a table of the modules they have. Without an installed table the
// host registers the modules of this layer only.

#include <string>
#include <vector>

struct SScriptModule
{
    std::vector<std::string> classes; // script classes and functions the module declares
    std::vector<std::string> bases;   // script classes of other modules it derives from
    bool (*registerFunction)();
};

// Base classes come before the classes derived from them; a later module may replace a
// global of an earlier one.
const std::vector<SScriptModule>& GetScriptModules();

// The modules of the application core, first in every table.
const std::vector<SScriptModule>& GetCoreScriptModules();

// Replaces the table; takes effect when the script host is created. The table must
// outlive the host.
void InstallScriptModules(const std::vector<SScriptModule>& modules);
