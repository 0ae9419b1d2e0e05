/*
 * Implements the helpers that scripts call for logging, localized text, random numbers, the mouse
 * and preloading, plus a texture loader with a fallback. The engine and its kit are looked up
 * again on each call, and a missing one gives a plain default instead of an error. The resource
 * functions work on the manager their caller passes in.
 */
#include "src/Base/GameManager/GameScriptFunctions.h"

#include "Kit/hgeFont.h"
#include "Platform/PathResolver.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Render/ColorString.h"
#include "Quarnel/Saving/StringTable.h"
#include "Quarnel/Scene/Entity.h"
#include "Quarnel/Scene/EntityManager.h"

#include <dirent.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

namespace {

HGE* Kit()
{
    return PelfroFramework::GetEngineKit();
}

} // namespace

void ScriptLog(const std::string& text)
{
    // Passed as an argument, so braces in a script's text do not become part of the format string.
    CGameLog::Info("Lua: {}", {text});
}

void ScriptLogInt(int value)
{
    CGameLog::Info("Lua: " + std::to_string(value));
}

void ScriptLogFloat(float value)
{
    std::ostringstream out;
    // Default stream format, six significant digits: 0.5 logs as "0.5" and 1234567 as
    // "1.23457e+06".
    out << value;
    CGameLog::Info("Lua: " + out.str());
}

std::string GetLocalizedString(const std::string& key)
{
    return StringTable::Instance().GetString(key);
}

float GetRandomFloat(float min, float max)
{
    HGE* kit = Kit();
    // Without a kit the result is min, which still lies in the requested range.
    return kit ? kit->Random_Float(min, max) : min;
}

hgeVector GetMousePos()
{
    // These zeros are the answer when there is no kit.
    float x = 0.0f, y = 0.0f;
    if (HGE* kit = Kit())
        kit->Input_GetMousePos(&x, &y);
    return hgeVector(x, y);
}

void PrintEntityList()
{
    CGameLog::Info("Entity list:\n\n");
    PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
    CEntityManager* entities = engine ? engine->GetEntityManager() : nullptr;
    if (!entities)
        return;
    // A copy: nothing may change the list under the loop, but the log is no place to find out.
    std::vector<PelfroFramework::CEntity*> list = entities->GetEntities();
    for (PelfroFramework::CEntity* entity : list)
        CGameLog::Info("{}\n", {entity->GetFullName()});
}

bool PreCacheTexture(Quarnel::CResourceManager& manager, const std::string& file)
{
    return manager.GetTexture(file, true).IsValid();
}

void PreCacheDirectory(Quarnel::CResourceManager& manager, const std::string& folder)
{
    // Used only to read the disk; the textures are requested under the folder as the caller wrote
    // it.
    std::string resolved = PathResolver::Instance().ResolvePath(folder);
    DIR* dir = opendir(resolved.c_str());
    if (!dir)
        throw std::runtime_error("PreCacheDirectory: cannot open the folder " + folder);
    // Names are gathered first so that the directory is closed before any texture loads, and an
    // exception from a load cannot leave it open.
    std::vector<std::string> files;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        struct stat info;
        // Keeps regular files only, which drops "." and ".." and all subfolders, so the preload
        // does not recurse.
        if (stat((resolved + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
            files.push_back(name);
    }
    closedir(dir);
    // Joined the way the folder is written, so the names match the scripts' own.
    std::string prefix = folder;
    // "data/gfx" gains "/", while "data\gfx", a bare "gfx" and a path with both separators gain a
    // backslash. An empty folder stays empty.
    if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\')
        prefix += folder.find('\\') == std::string::npos && folder.find('/') != std::string::npos ? '/' : '\\';
    // The result is ignored, so a file that yields no valid texture does not end the loop.
    for (const std::string& name : files)
        PreCacheTexture(manager, prefix + name);
}

void PreCacheFont(Quarnel::CResourceManager& manager, const std::string& file)
{
    manager.GetFont(file, true, false);
}

void SetFontSettings(Quarnel::CResourceManager& manager, const std::string& font, float tracking, float spacing,
                     const std::string& colour)
{
    Quarnel::CFontHandle handle = manager.GetFont(font, true, false);
    hgeFont* loaded = handle.IsValid() ? handle.Get() : nullptr;
    if (!loaded)
        return;
    // Set on the font object itself, so they outlast the local handle for as long as that font
    // stays loaded.
    loaded->SetTracking(tracking);
    loaded->SetSpacing(spacing);
    loaded->SetColor(Quarnel::ColorFromString(colour));
}

Quarnel::CTextureHandle LoadTextureHandle(Quarnel::CResourceManager& manager, const std::string& name)
{
    Quarnel::CTextureHandle handle = manager.GetTexture(name, false);
    static const std::string kPng = ".png";
    // The size test comes first because the subtraction would wrap for a name shorter than four
    // characters. The match is case-sensitive: "hero.png" is retried as "hero.dds", "hero.PNG" is
    // not.
    if (handle.Get() != 0 || name.size() < kPng.size() || name.compare(name.size() - kPng.size(), kPng.size(), kPng))
        return handle;
    std::string dds = name;
    dds.replace(dds.size() - kPng.size(), kPng.size(), ".dds");
    return manager.GetTexture(dds, false);
}
