#pragma once
// The desktop bonus features scripts call: the wallpaper chosen by the screen's size from
// images shipped in the game's folder (the current folder, where data/ is), a screen saver
// (none can be installed here: the request is logged and refused), and a copy of a game
// file into the user's documents folder. All go through Platform's desktop-integration
// service.
//
// Script-given names are confined: a game file is a relative path of plain names inside
// the game's folder (no "..", no absolute path) and a file written into the documents
// folder is one plain file name; a refused name writes a Warning row and nothing else
// happens. A wallpaper is first copied into the save folder (the game's XDG data folder),
// which the desktop can read; when no portal answers, a Warning row says so. Main thread.

#include <string>

namespace Quarnel {

// Plain: not empty, not "." or "..", no "/" or "\" and no zero byte.
bool IsPlainFileName(const std::string& name);
// One or more plain names joined by "/" or "\".
bool IsConfinedRelativePath(const std::string& path);

// The base name followed by the suffix of the screen's size ("-1024x768.bmp",
// "-800x600.bmp", "-1280x960.bmp" for 4:3, "-1280x800.bmp" for other ratios).
void SetSystemWallpaper(const std::string& baseName);
// One of four names by the same choice.
void SetSystemWallpaper(const std::string& for1024x768, const std::string& forSmaller, const std::string& forLarger,
                        const std::string& forOtherRatios);
// The image for the screen's ratio, loaded by the kit and saved as a BMP of its name in the
// save folder, then set; false when neither image exists or the BMP could not be made.
bool SetSystemWallpaper(const std::string& image4x3, const std::string& imageOtherRatios);
void SetSystemScreenSaver(const std::string& file);
// Copies the game file to the documents folder under the target name, replacing a file of
// that name (through a temporary file, so a failed copy leaves the old one).
void SaveResourceIntoMyDocumetsFolder(const std::string& source, const std::string& target);

} // namespace Quarnel
