/*
 * Splits text, lists folders, cuts paths into pieces and wraps angles, keeping no state apart from
 * one static map of scanned tool folders. Folder scans go through ListEntries, which filters and
 * sorts bare names; Join then puts the folder in front as the caller named it, not as it was
 * resolved. The tool scan nests this: one listing gives the subfolders, another the files of each.
 * Path pieces are cut purely as text, while listings and existence checks resolve the name and ask
 * the disk.
 */
#include "Quarnel/Core/ScriptUtilityFunctions.h"

#include "Platform/PathResolver.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

namespace Quarnel {

namespace {

std::string Join(const std::string& folder, const std::string& name)
{
    std::string path = ToSlashPath(folder);
    // An empty folder gets no slash, so the name stays relative instead of moving to the root.
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + name;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && PathResolver::EqualNoCase(text.substr(0, prefix.size()), prefix);
}

std::string LastComponent(const std::string& path)
{
    // Both separators are searched because callers pass unconverted paths. A path ending in a
    // separator gives an empty component.
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string UpToLastDot(const std::string& name)
{
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

enum class EntryKind
{
    File,
    Folder
};

// The names of one kind of entry directly in the folder, sorted ignoring letter case as
// the system the game was made for lists them. False when the folder cannot be opened.
bool ListEntries(const std::string& folder, EntryKind kind, std::vector<std::string>* names, int* error)
{
    // opendir fails on an empty name, so an empty folder is spelled as the current one.
    const std::string dir = folder.empty() ? std::string(".") : ResolvePath(folder);
    DIR* handle = opendir(dir.c_str());
    if (!handle) {
        *error = errno;
        return false;
    }
    while (dirent* entry = readdir(handle)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info;
        // stat follows links, so a link counts as what it points to. An entry that cannot be
        // examined, such as a dangling link, is left out without failing the listing.
        if (stat((dir + "/" + name).c_str(), &info) != 0)
            continue;
        if ((kind == EntryKind::File && S_ISREG(info.st_mode)) || (kind == EntryKind::Folder && S_ISDIR(info.st_mode)))
            names->push_back(name);
    }
    closedir(handle);
    // readdir promises no order. Names equal but for case fall back to a byte comparison, which
    // keeps the result the same on every run.
    std::sort(names->begin(), names->end(), [](const std::string& a, const std::string& b) {
        int order = PathResolver::CompareNoCase(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    return true;
}

} // namespace

std::vector<std::string> ExplodeString(const std::string& delimiters, const std::string& text)
{
    std::vector<std::string> pieces;
    size_t at = 0;
    // With delimiters ",;" the text "a,,b;" gives "a", "b" and "": the second comma is found right
    // at the start position, so nothing is pushed for it.
    for (size_t found; (found = text.find_first_of(delimiters, at)) != std::string::npos; at = found + 1)
        if (found > at)
            pieces.push_back(text.substr(at, found - at));
    pieces.push_back(text.substr(at));
    return pieces;
}

std::vector<std::string> ParseDirectory(const std::string& folder)
{
    std::vector<std::string> names;
    int error = 0;
    // The error number is dropped here, so callers cannot tell an unreadable folder from an empty
    // one.
    if (!ListEntries(folder, EntryKind::File, &names, &error))
        return {};
    for (std::string& name : names)
        name = Join(folder, name);
    return names;
}

const std::vector<SToolInfo>* ParseToolsDirectory(const std::string& folder, const std::string& inventoryRole,
                                                  const std::string& windowRole)
{
    // Never invalidated: a folder is scanned once per run.
    static std::map<std::string, std::unique_ptr<std::vector<SToolInfo>>> cache;
    auto cached = cache.find(folder);
    if (cached != cache.end())
        return cached->second.get();

    std::vector<std::string> tools;
    int error = 0;
    if (!ListEntries(folder, EntryKind::Folder, &tools, &error))
        throw std::runtime_error("ParseToolsDirectory: cannot list \"" + folder + "\": " + std::strerror(error));
    auto list = std::make_unique<std::vector<SToolInfo>>();
    for (const std::string& tool : tools) {
        const std::string toolFolder = Join(folder, tool);
        std::vector<std::string> files;
        // Only the top folder's failure throws; a subfolder that cannot be opened is passed over.
        if (!ListEntries(toolFolder, EntryKind::File, &files, &error))
            continue;
        SToolInfo info;
        for (const std::string& file : files) {
            const std::string stem = UpToLastDot(file);
            const std::string path = Join(toolFolder, file);
            // The first matching role takes the file. When several files match one role, each
            // overwrites the last, so the one sorted last wins.
            if (StartsWithNoCase(stem, inventoryRole))
                info.toolInvPath = path;
            else if (StartsWithNoCase(stem, windowRole))
                info.toolWindowPath = path;
            else if (StartsWithNoCase(stem, "EmptyIcon"))
                info.emptyIconPath = path;
        }
        // Both role icons are required, but a missing EmptyIcon file does not keep a tool out.
        if (info.toolInvPath.empty() || info.toolWindowPath.empty())
            continue;
        info.toolName = UpToLastDot(tool);
        list->push_back(info);
    }
    // Stored only after the whole scan, so a throw leaves no entry behind. The vector sits on the
    // heap and is not replaced later, which keeps returned pointers valid as the map grows.
    return (cache[folder] = std::move(list)).get();
}

std::string ExtractFileExtention(const std::string& path)
{
    // Cutting to the last component first keeps a dot in a folder name from counting: "a.b/c" has
    // no extension.
    const std::string name = LastComponent(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string ExtractFileName(const std::string& path)
{
    return UpToLastDot(LastComponent(path));
}

std::string ExtractFilePath(const std::string& path)
{
    // "a\b\c.png" gives "a/b". Both "c.png" and "/c.png" give an empty string.
    const std::string portable = ToSlashPath(path);
    size_t slash = portable.rfind('/');
    return slash == std::string::npos ? std::string() : portable.substr(0, slash);
}

bool IsFileExists(const std::string& path)
{
    struct stat info;
    // Whatever stat can reach counts, folders included.
    return !path.empty() && stat(ResolvePath(path).c_str(), &info) == 0;
}

std::string ToLowerPath(const std::string& path)
{
    std::string key = ToSlashPath(path);
    // Only ASCII letters change, so keys do not depend on the locale and the bytes of other
    // characters stay as they are.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return key;
}

bool IsDebugMode()
{
    return false;
}

bool IsBuildForCustomerMode()
{
    return true;
}

void fix_angle(float& angle)
{
    const float kFullTurn = 6.2831855f;
    // Neither a value that is not a number nor one so large that a turn no longer changes
    // it would ever leave the loops.
    if (std::isnan(angle) || std::isinf(angle)) {
        angle = 0.0f;
        return;
    }
    // Above a million the loops would need more than 150,000 turns. fmod keeps the sign, so a
    // negative remainder still needs the first loop.
    if (std::fabs(angle) > 1.0e6f)
        angle = std::fmod(angle, kFullTurn);
    // -1 becomes about 5.283 and 7 about 0.717. This loop must come first: a tiny negative angle
    // plus a full turn can round to exactly a full turn, which the second loop brings to 0.
    while (angle < 0.0f)
        angle += kFullTurn;
    while (angle >= kFullTurn)
        angle -= kFullTurn;
}

} // namespace Quarnel
