#include "Quarnel/Render/TextureLoad.h"

#include "Platform/PathResolver.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/ScriptUtilityFunctions.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace Quarnel {

namespace {

// Windows error codes the folder listing reports, as its find-file search would.
constexpr int kErrorPathNotFound = 3;
constexpr int kErrorAccessDenied = 5;

// The folder as a find-file search over folder + "\*" lists it: "." and ".." first, then
// the entries in the platform's listing order. False with a Windows error code when the
// search cannot start.
bool ListFolder(const std::string& folder, std::vector<std::string>* names, int* errorCode)
{
    std::string dir = folder.empty() ? std::string(".") : ResolvePath(folder);
    DIR* handle = opendir(dir.c_str());
    if (!handle) {
        *errorCode = errno == EACCES ? kErrorAccessDenied : kErrorPathNotFound;
        return false;
    }
    closedir(handle);
    names->push_back(".");
    names->push_back("..");
    for (const PathResolver::DirEntry& entry : PathResolver::Instance().ListDirectory(dir))
        names->push_back(entry.name);
    return true;
}

void ReportMissing(const std::string& name, const std::string& ext, const std::string& stem, const std::string& folder)
{
    CGameLog::Error("TextureLoad: Specified wrong texture file name \"{}\" \nfileExists: false\nfileExt:\t \"{}\"\n"
                    "fileName:\t \"{}\"\nfilePath:\t \"{}\"\n",
                    {name, ext, stem, folder});
    std::vector<std::string> names;
    int errorCode = 0;
    if (!ListFolder(folder, &names, &errorCode)) {
        CGameLog::Error("FindFirstFile failed. ErrorCode : " + std::to_string(errorCode) + "\n");
        return;
    }
    CGameLog::Info("Folder contents :\n");
    for (const std::string& entry : names)
        CGameLog::Info("{}", {entry});
}

} // namespace

bool FindTextureFile(const std::string& stem, const std::string& folder, std::string* path, std::string* ext)
{
    static const char* const kExtensions[] = {"png", "jpg", "rgb.jpg", "dds", "bmp", "dib", "jpeg", "tga"};
    int found = 0;
    for (const char* extension : kExtensions) {
        std::string candidate = folder + "/" + stem + "." + extension;
        if (IsFileExists(candidate)) {
            *path = candidate;
            *ext = extension;
            ++found;
        }
    }
    return found > 0;
}

void MergeAlphaMask(HGE* hge, HTEXTURE color, HTEXTURE mask)
{
    const int w = hge->Texture_GetWidth(color), h = hge->Texture_GetHeight(color);
    const int mw = hge->Texture_GetWidth(mask), mh = hge->Texture_GetHeight(mask);
    if (w <= 0 || h <= 0 || mw <= 0 || mh <= 0)
        return;
    const float du = 1.0f / float(w), dv = 1.0f / float(h);
    DWORD* target = hge->Texture_Lock(color, false);
    if (!target)
        return;
    const DWORD* source = hge->Texture_Lock(mask, true);
    if (!source) {
        hge->Texture_Unlock(color);
        return;
    }
    // u and v grow by repeated single-precision addition, so the sampled mask rows and
    // columns are exactly those of the original loader.
    float v = 0.0f;
    for (int y = 0; y < h; ++y) {
        // A rounding step past the last row or column stays on it.
        int row = std::min(int(float(mh) * v), mh - 1);
        float u = 0.0f;
        for (int x = 0; x < w; ++x) {
            int col = std::min(int(float(mw) * u), mw - 1);
            DWORD m = source[size_t(row) * size_t(mw) + size_t(col)];
            DWORD& c = target[size_t(y) * size_t(w) + size_t(x)];
            c = (c & 0x00FFFFFF) | ((m & 0x00FF0000) << 8);
            u += du;
        }
        v += dv;
    }
    hge->Texture_Unlock(color);
    hge->Texture_Unlock(mask);
}

HTEXTURE TextureLoad(HGE* hge, const std::string& name, const std::string& maskName)
{
    const bool exists = IsFileExists(name);
    std::string ext = ExtractFileExtention(name);
    const std::string stem = ExtractFileName(name);
    const std::string folder = ExtractFilePath(name);
    std::string path = name;
    if (!exists) {
        if (stem.empty() || folder.empty() || !FindTextureFile(stem, folder, &path, &ext)) {
            ReportMissing(name, ext, stem, folder);
            return 0;
        }
    }
    HTEXTURE texture = hge->Texture_Load(path.c_str(), 0, false);
    // Only a probed name has this two-dot extension.
    if (ext == "rgb.jpg" && texture) {
        std::string maskPath = !maskName.empty() ? maskName : folder + "/" + stem + ".alpha.jpg";
        if (IsFileExists(maskPath)) {
            HTEXTURE mask = hge->Texture_Load(maskPath.c_str(), 0, false);
            if (mask) {
                MergeAlphaMask(hge, texture, mask);
                hge->Texture_Free(mask);
            }
        }
    }
    return texture;
}

} // namespace Quarnel
