#pragma once
// The per-user and shared data folders of the XDG base-directory rules, standing in for
// the Windows shell folders of application data. A variable that is unset, empty or not
// an absolute path falls back to its default ("$HOME/.local/share", "/usr/local/share",
// "$HOME/.local/state"). Each getter creates the folder when missing and returns it
// without a final separator, or an empty string when it cannot be obtained.

#include <string>

namespace Platform {

enum class EXdgFolder
{
    kDataHome,     // $XDG_DATA_HOME: the user's roaming application data
    kFirstDataDir, // first entry of $XDG_DATA_DIRS: data shared by all users
    kStateHome,    // $XDG_STATE_HOME: the user's local application data
};

std::string GetXdgFolder(EXdgFolder folder);

// Creates each missing level of the path; true when the path is a folder afterwards.
bool CreateFolderPath(const std::string& path);

} // namespace Platform
