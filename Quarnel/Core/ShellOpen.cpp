#include "Quarnel/Core/ShellOpen.h"

#include "Platform/DesktopIntegration.h"
#include "Platform/PathResolver.h"

#include <climits>
#include <cstdlib>

namespace Quarnel {

bool ShellOpen(const std::string& fileOrAddress)
{
    Platform::DesktopIntegration& desktop = Platform::GetDesktopIntegration();
    if (Platform::IsWebAddress(fileOrAddress))
        return desktop.OpenUrl(fileOrAddress);
    if (fileOrAddress.empty())
        return false;
    // realpath gives the absolute name and fails for a name that does not exist.
    char absolute[PATH_MAX];
    if (!realpath(ResolvePath(fileOrAddress).c_str(), absolute))
        return false;
    return desktop.OpenUrl(Platform::FileUri(absolute));
}

} // namespace Quarnel
