/*
 * Carries out script requests for wallpapers and file copies, checking each name before any file
 * content is read. The wallpaper calls classify the screen, choose an image by that class, write a
 * copy into the save folder through WriteFileAtomically and hand its absolute path to the desktop
 * service. Refused names and a failed wallpaper call leave a Warning row, while missing content or
 * a failed write ends the request without one. No state is kept between calls.
 */
#include "Quarnel/Core/DesktopExtras.h"

#include "Kit/BmpEncoder.h"
#include "Kit/HelperKit.h"
#include "Platform/DesktopIntegration.h"
#include "Platform/PathResolver.h"
#include "Platform/XdgFolders.h"
#include "Quarnel/Core/AtomicFile.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/HtmlText.h"
#include "Quarnel/Core/ScriptUtilityFunctions.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Quarnel {

namespace {

// The order is the index into the name arrays of two SetSystemWallpaper overloads, so a change
// here must be made there too.
enum class EScreenClass
{
    k1024x768,
    kSmaller,
    kLarger,
    kOtherRatio,
};

EScreenClass ClassifyScreen()
{
    int width = 0, height = 0;
    // Without the height test, a 0x0 screen would pass the ratio test below and count as kSmaller.
    if (!Platform::GetDesktopIntegration().GetScreenSize(width, height) || height == 0)
        return EScreenClass::kOtherRatio;
    // Cross-multiplying keeps the 4:3 test exact: 1280x960 gives 3840 on both sides, 1280x800
    // gives 3840 against 3200.
    if (static_cast<long long>(width) * 3 != static_cast<long long>(height) * 4)
        return EScreenClass::kOtherRatio;
    // The ratio is exactly 4:3 here, so the width alone settles the size: 1024 implies 768.
    return width == 1024 ? EScreenClass::k1024x768 : width < 1024 ? EScreenClass::kSmaller : EScreenClass::kLarger;
}

void Refuse(const std::string& what, const std::string& name)
{
    CGameLog::Warning(EscapeHtml(what + ": \"" + name + "\""));
}

std::string AbsoluteFolder(std::string folder)
{
    // With the current folder /home/u, "save" becomes "/home/u/save/". An empty folder stays
    // empty, which callers take as having no save folder.
    if (!folder.empty() && folder[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            folder = std::string(cwd) + "/" + folder;
    }
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string SaveFolder()
{
    PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
    return AbsoluteFolder(ToSlashPath(engine ? engine->GetSaveFolder() : std::string()));
}

bool ReadWholeFile(const std::string& path, std::string* bytes)
{
    std::ifstream in(ResolvePath(path), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    // An empty file sets the fail bit on text, not on in, so it still reads as a success with
    // empty bytes.
    text << in.rdbuf();
    *bytes = text.str();
    return !in.bad();
}

void ShowWallpaper(const std::string& absolutePath)
{
    std::string error;
    if (!Platform::GetDesktopIntegration().SetWallpaper(absolutePath, &error))
        CGameLog::Warning(EscapeHtml("The desktop wallpaper cannot be set: " + error));
}

// The game's image copied into the save folder first: the portal hands the desktop a file
// it can read, whatever becomes of the game's folder.
void SetWallpaperFromGameFile(const std::string& name)
{
    if (!IsConfinedRelativePath(name)) {
        Refuse("A wallpaper outside the game folder is refused", name);
        return;
    }
    std::string bytes;
    if (!ReadWholeFile(name, &bytes))
        return; // missing content is not reported
    const std::string folder = SaveFolder();
    std::string fileName = ToSlashPath(name);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
    fileName = fileName.substr(fileName.rfind('/') + 1);
    const std::string copy = folder + fileName;
    // The empty folder is tested first, since the copy would otherwise be written under a bare
    // name in the current folder.
    if (folder.empty() || !WriteFileAtomically(copy, bytes))
        return;
    ShowWallpaper(copy);
}

// A 24-bit bottom-up BMP of the texture's CPU copy.
bool SaveTextureAsBmp(HGE* kit, HTEXTURE texture, const std::string& path)
{
    const int width = kit->Texture_GetWidth(texture, true);
    const int height = kit->Texture_GetHeight(texture, true);
    if (width <= 0 || height <= 0)
        return false;
    const DWORD* pixels = kit->Texture_Lock(texture, true, 0, 0, 0, 0);
    if (!pixels)
        return false;
    // The encoder returns its own string, so the texture can be unlocked before the slower disk
    // write.
    const std::string bmp = EncodeBmp24(pixels, width, height);
    kit->Texture_Unlock(texture);
    return WriteFileAtomically(path, bmp);
}

} // namespace

bool IsPlainFileName(const std::string& name)
{
    // The explicit length 3 keeps the zero byte in the searched set; a plain C string would end
    // before it.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool IsConfinedRelativePath(const std::string& path)
{
    if (path.empty())
        return false;
    size_t start = 0;
    for (;;) {
        size_t end = path.find_first_of("/\\", start);
        // Each part between separators must be plain: "data/../x" fails at "..", and "/x", "a//b"
        // and "a/" fail on an empty part.
        if (!IsPlainFileName(path.substr(start, end == std::string::npos ? std::string::npos : end - start)))
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

void SetSystemWallpaper(const std::string& baseName)
{
    static const char* const kSuffixes[] = {"-1024x768.bmp", "-800x600.bmp", "-1280x960.bmp", "-1280x800.bmp"};
    SetWallpaperFromGameFile(baseName + kSuffixes[static_cast<int>(ClassifyScreen())]);
}

void SetSystemWallpaper(const std::string& for1024x768, const std::string& forSmaller, const std::string& forLarger,
                        const std::string& forOtherRatios)
{
    const std::string* names[] = {&for1024x768, &forSmaller, &forLarger, &forOtherRatios};
    SetWallpaperFromGameFile(*names[static_cast<int>(ClassifyScreen())]);
}

bool SetSystemWallpaper(const std::string& image4x3, const std::string& imageOtherRatios)
{
    if (!IsFileExists(image4x3) && !IsFileExists(imageOtherRatios))
        return false;
    const std::string& image = ClassifyScreen() == EScreenClass::kOtherRatio ? imageOtherRatios : image4x3;
    if (!IsConfinedRelativePath(image)) {
        Refuse("A wallpaper outside the game folder is refused", image);
        return false;
    }
    const std::string folder = SaveFolder();
    if (folder.empty())
        return false;
    const std::string target = folder + ToSlashPath(ExtractFileName(image)) + ".bmp";
    // Every path after a successful Acquire must reach the Release below, so a failed load or save
    // is only noted in saved.
    HGE* kit = HelperKit::Acquire();
    if (!kit)
        return false;
    bool saved = false;
    if (HTEXTURE texture = kit->Texture_Load(image.c_str(), 0, false)) {
        saved = SaveTextureAsBmp(kit, texture, target);
        kit->Texture_Free(texture);
    }
    kit->Release();
    if (!saved)
        return false;
    // The result is true from here on, even when the desktop does not accept the picture.
    ShowWallpaper(target);
    return true;
}

void SetSystemScreenSaver(const std::string& file)
{
    // Nothing is started and nothing registered: there is no screen saver to install here.
    Refuse("A screen saver cannot be installed on this system; the request is refused", file);
}

void SaveResourceIntoMyDocumetsFolder(const std::string& source, const std::string& target)
{
    if (!IsConfinedRelativePath(source)) {
        Refuse("A game file outside the game folder is refused", source);
        return;
    }
    // Stricter than the source check: "a/b" is a valid source but is refused here, so the copy
    // lands directly in the documents folder.
    if (!IsPlainFileName(target)) {
        Refuse("A documents file name that is not a plain file name is refused", target);
        return;
    }
    const std::string documents = Platform::GetDesktopIntegration().GetDocumentsFolder();
    std::string bytes;
    // The order matters: the documents folder is created only after the source was read, so a
    // missing source creates nothing.
    if (documents.empty() || !ReadWholeFile(source, &bytes) || !Platform::CreateFolderPath(documents))
        return; // failures are not reported
    WriteFileAtomically(documents + "/" + target, bytes);
}

} // namespace Quarnel
