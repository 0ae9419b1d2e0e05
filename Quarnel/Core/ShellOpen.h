#pragma once
// Opening a file or a web address with the desktop's "open", as a double click would. An
// offered utility: nothing in the game calls it. Main thread.

#include <string>

namespace Quarnel {

// An http:// or https:// address goes to the desktop as it is; anything else is a local
// file or folder (found as every read finds a name, "\" and letter case included) and goes
// as the file:// URL of its absolute path. False when the name is neither an address nor an
// existing file, or when the desktop refused. Other schemes are not opened, as for
// CApplication::OpenUrlFromFile.
bool ShellOpen(const std::string& fileOrAddress);

} // namespace Quarnel
