#pragma once
// One tool found in a tools folder: the folder's name and its icon files.

#include <string>

namespace Quarnel {

struct SToolInfo
{
    std::string toolName;       // the tool folder's name up to its last "."
    std::string toolInvPath;    // inventory icon
    std::string toolWindowPath; // window icon
    std::string emptyIconPath;  // optional empty icon, else empty
};

} // namespace Quarnel
