#pragma once
// The script API's modules in the one order in which the script host registers them.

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
