#pragma once
// The desktop services the game's bonus features use, behind one replaceable service so
// tests record the calls: the primary screen's size and display modes, the user's documents
// folder, the desktop's "open" for an address, and the desktop wallpaper, set through the
// desktop portal (org.freedesktop.portal.Wallpaper, SetWallpaperURI on the session bus). A
// screen saver has no counterpart here. Main thread.

#include <string>
#include <vector>

namespace Platform {

struct SDisplayMode
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0; // the bits one pixel takes in memory
};

class DesktopIntegration
{
public:
    virtual ~DesktopIntegration() = default;

    // The primary screen in pixels; false when it cannot be read.
    virtual bool GetScreenSize(int& width, int& height);
    // The primary display's modes in SDL's order; false when they cannot be read. Like the
    // screen size, they are read only while SDL video is up.
    virtual bool GetDisplayModes(std::vector<SDisplayMode>& modes);
    // The user's documents folder without a final separator ($XDG_DOCUMENTS_DIR of
    // user-dirs.dirs, else $HOME/Documents); empty when there is no home.
    virtual std::string GetDocumentsFolder();
    // Asks the portal to show the image file (an absolute path) as the desktop background.
    // False with a description in error when no session bus or no portal answered.
    virtual bool SetWallpaper(const std::string& imagePath, std::string* error);
    // Hands a URL to the desktop's "open" (SDL_OpenURL); false, with SDL's error set, when
    // the desktop refused it. The caller decides which URLs may go.
    virtual bool OpenUrl(const std::string& url);
};

// The service in use; the default one until a test replaces it.
DesktopIntegration& GetDesktopIntegration();
// Not owned; null restores the default.
void SetDesktopIntegration(DesktopIntegration* service);

// A plain web address: a scheme of http or https (any case), something after it, and no
// spaces, control characters, quotes or "\" that could smuggle arguments or a second command.
bool IsWebAddress(const std::string& url);
// "file://" and the path with every byte outside the unreserved set and "/" %-escaped.
std::string FileUri(const std::string& absolutePath);
// The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs text, "$HOME" expanded; empty when absent.
std::string ParseDocumentsDir(const std::string& userDirs, const std::string& home);

} // namespace Platform
