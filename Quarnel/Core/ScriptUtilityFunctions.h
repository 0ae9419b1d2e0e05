#pragma once
// Small functions the global script API hands to scripts and some engine parts use: text
// splitting, folder scans, path pieces, build flags and angle normalisation. Pure
// functions of their arguments and the file system, except the tools-folder cache.
// Paths are taken with "/" or "\" as separators and given back with "/"; reads go
// through the path resolver, so letter case does not matter. Main thread only.

#include "Quarnel/Core/ToolInfo.h"

#include <string>
#include <vector>

namespace Quarnel {

// Splits the text at any of the delimiter characters (note the order of the arguments).
// Empty pieces between delimiters are dropped; the rest after the last delimiter is kept
// even when empty, so an empty text gives one empty piece.
std::vector<std::string> ExplodeString(const std::string& delimiters, const std::string& text);

// The path of every regular file directly in the folder (folder + "/" + name), sorted by
// name ignoring letter case; subfolders are skipped. Empty when the folder does not exist.
std::vector<std::string> ParseDirectory(const std::string& folder);

// The tools of a folder: every subfolder holding both an inventory and a window icon
// (files whose names begin with the role names, ignoring case). Cached per folder string
// for the life of the process; the list stays owned by the cache. Throws
// std::runtime_error when the folder cannot be listed (nothing is cached then).
const std::vector<SToolInfo>* ParseToolsDirectory(const std::string& folder,
                                                  const std::string& inventoryRole = "InvIcon",
                                                  const std::string& windowRole = "WndIcon");

// The text after the last "." of the last component, without the dot.
std::string ExtractFileExtention(const std::string& path);
// The last component up to its last "."; the whole component when it has none.
std::string ExtractFileName(const std::string& path);
// The path without its last component.
std::string ExtractFilePath(const std::string& path);
bool IsFileExists(const std::string& path);
// "/" separators, lower-cased: the key of cached and preloaded textures.
std::string ToLowerPath(const std::string& path);

bool IsDebugMode();
bool IsBuildForCustomerMode();

// Brings the angle into [0, 2 pi).
void fix_angle(float& angle);

} // namespace Quarnel
