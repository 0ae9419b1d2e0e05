/*
 * Finds a base folder for the user's data or state, or the first shared data folder, and makes
 * sure it exists before handing it out. GetXdgFolder takes the environment's choice or a default,
 * strips final slashes and passes the path to CreateFolderPath. An empty result means that no path
 * could be formed or the folder could not be made.
 */
#include "Platform/XdgFolders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    // The entry's strings live in the local buffer, so the folder is copied into the returned
    // string before the buffer goes away.
    passwd entry;
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return std::string();
}

// The variable's value when it is an absolute path; the base-directory rules ignore
// relative ones.
std::string AbsoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string StripFinalSeparators(std::string path)
{
    // Stops at one character so that the root "/" survives.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool IsFolder(const std::string& path)
{
    // stat follows symbolic links, so a link to a folder counts as one.
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

bool CreateFolderPath(const std::string& path)
{
    if (path.empty())
        return false;
    // Starts at 1 to skip the root slash: "/a/b/c" makes "/a", then "/a/b", and the last part
    // follows below. Results are ignored because mkdir also fails for folders that already exist;
    // the final check decides.
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        mkdir(path.substr(0, at).c_str(), 0755);
    mkdir(path.c_str(), 0755);
    return IsFolder(path);
}

std::string GetXdgFolder(EXdgFolder folder)
{
    std::string path;
    switch (folder) {
    case EXdgFolder::kDataHome:
        path = AbsoluteVariable("XDG_DATA_HOME");
        if (path.empty() && !HomeFolder().empty())
            path = HomeFolder() + "/.local/share";
        break;
    case EXdgFolder::kFirstDataDir: {
        const char* dirs = std::getenv("XDG_DATA_DIRS");
        std::string list = dirs ? dirs : "";
        std::string first = list.substr(0, list.find(':'));
        // Only the first list entry is considered; when it is empty or relative the default is
        // used, even if a later entry is absolute.
        path = !first.empty() && first[0] == '/' ? first : "/usr/local/share";
        break;
    }
    case EXdgFolder::kStateHome:
        path = AbsoluteVariable("XDG_STATE_HOME");
        if (path.empty() && !HomeFolder().empty())
            path = HomeFolder() + "/.local/state";
        break;
    }
    path = StripFinalSeparators(path);
    if (path.empty() || !CreateFolderPath(path))
        return std::string();
    return path;
}

} // namespace Platform
