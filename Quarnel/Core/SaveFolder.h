#pragma once
// The per-user save folder that every written file goes into. SelectSaveFolder runs once,
// before the engine starts, and returns a folder that ends with "/". Main thread only.

#include "Platform/XdgFolders.h"

#include <string>

// The first writable of the user's data home, the first shared data folder and the user's
// state home, each joined with the relative maker/product/edition path ("\" or "/"
// separated); the sub-folders are created before the write test. When none is writable:
// a Warning row "Unable to find suitable folder to save data." and the fallback with a
// final "/" ("." gives "./").
std::string SelectSaveFolder(const std::string& relativePath, const std::string& fallback);

// The base folder joined with the relative path, each level created (failures ignored);
// ends with "/". Empty when the base folder cannot be obtained.
std::string MakeShellSubFolder(Platform::EXdgFolder folder, const std::string& relativePath);

// Creates each level of the path in turn; returns it with a final "/".
std::string MakeFolderPath(const std::string& path);

// There is no Windows version here. The one choice the program makes on the system's
// version is the texture preloader worker's background mode, which Windows gives from
// Vista on and the kernel from 2.6.23 (Platform::ChooseBackgroundPriority); so this is true
// when the running kernel offers that mode, false when its release cannot be read.
bool IsVistaOrLater();

// Creates "writetest.dat" in the folder (a leftover of that name, file or link, is removed
// first, never written through), writes five bytes and removes it again: true when all of
// that worked. "\" in the folder counts as "/".
bool IsFolderWritable(const std::string& folder);

// Copies source to target when no target exists (the settings copy into the save folder):
// the copy goes to a temporary file that takes the target's name only when whole, so a
// failed or killed copy leaves no target; an existing target is never replaced. Failures
// are not reported.
void CopyFileIfAbsent(const std::string& source, const std::string& target);
