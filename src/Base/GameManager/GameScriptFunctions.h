#pragma once
// The small global script functions of the game manager's module: logging, the localised
// strings, random numbers, the mouse position, the entity list, and texture and font
// caching. They reach the kit and the entity manager through the process-wide engine and
// do nothing (or give a default) without one. Main thread only.

#include "Kit/hgeVector.h"
#include "Quarnel/Render/ResourceManager.h"

#include <string>

// Info rows "Lua: " + the text or the number ("Log", "LogInt", "LogFloat").
void ScriptLog(const std::string& text);
void ScriptLogInt(int value);
void ScriptLogFloat(float value);

// "GetString": the localised text of the key.
std::string GetLocalizedString(const std::string& key);
// "GetRandomFloat": the kit's random float in the range; min without a kit.
float GetRandomFloat(float min, float max);
// "GetMousePos": the kit's mouse position; (0, 0) without a kit.
hgeVector GetMousePos();
// "PrintEntityList": an Info row "Entity list:\n\n", then one row per entity with its
// dotted full name and "\n".
void PrintEntityList();

// Texture and font caching on a resource manager; the script functions use the process's
// (CResourceManager::Instance).
// "PreCacheTexture": keeps the texture cached with a lasting reference. A file that cannot
// be loaded is cached with texture 0 too, so the result is true.
bool PreCacheTexture(Quarnel::CResourceManager& manager, const std::string& file);
// "PreCacheDirectory": PreCacheTexture on every regular file directly inside the folder;
// throws (a script error) when the folder cannot be opened.
void PreCacheDirectory(Quarnel::CResourceManager& manager, const std::string& folder);
// "PreCacheFont": keeps the plain font cached.
void PreCacheFont(Quarnel::CResourceManager& manager, const std::string& file);
// "SetFontSettings": the cached plain font's tracking, line spacing and the colour of all
// its letters ("0x" hexadecimal or decimal text); white without a colour.
void SetFontSettings(Quarnel::CResourceManager& manager, const std::string& font, float tracking, float spacing,
                     const std::string& colour = "0xFFFFFFFF");

// The texture of the name; when it could not be loaded and the name ends in ".png", the
// texture of the name with the last ".png" made ".dds" instead.
Quarnel::CTextureHandle LoadTextureHandle(Quarnel::CResourceManager& manager, const std::string& name);
