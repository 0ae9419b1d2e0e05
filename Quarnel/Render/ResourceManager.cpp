#include "Quarnel/Render/ResourceManager.h"

#include "Kit/Format_hgeFont.h"
#include "Kit/HelperKit.h"
#include "Kit/hgeFont.h"
#include "Platform/PathResolver.h"
#include "Quarnel/Render/SystemFontData.h"
#include "Quarnel/Core/ScriptUtilityFunctions.h"
#include "Quarnel/Render/TextureLoad.h"

#include <sys/stat.h>

namespace Quarnel {

CResourceManager* CResourceManager::Instance()
{
    // Never destroyed: cached textures and fonts live until the process ends.
    static CResourceManager* instance = new CResourceManager();
    return instance;
}

CResourceManager::CResourceManager() : m_hge(HelperKit::Acquire())
{
    AddSystemFont(false);
    AddSystemFont(true);
}

CResourceManager::~CResourceManager()
{
    Clear();
    // Every handle is gone by now (the contract): nothing is left to wait for.
    for (CTextureHolder* holder : m_leftTextures)
        delete holder;
    for (CFontHolder* holder : m_leftFonts) {
        delete holder->GetValue();
        delete holder;
    }
    m_hge->Release();
}

void CResourceManager::AddSystemFont(bool formatted)
{
    HTEXTURE texture = m_hge->Texture_Load(reinterpret_cast<const char*>(kSystemFontPng), kSystemFontPngSize, false);
    hgeFont* font =
        formatted ? new CFormat_hgeFont(kSystemFontDescription, kSystemFontDescriptionSize, kSystemFontName, texture)
                  : new hgeFont(kSystemFontDescription, kSystemFontDescriptionSize, kSystemFontName, texture);
    CFontHolder* holder = new CFontHolder(font); // owned by the fonts map
    holder->AddRef();
    holder->m_lastingRefs = 1;
    m_fonts[FontKey(kSystemFontName, formatted)] = holder;
}

std::string CResourceManager::FontKey(const std::string& name, bool formatted)
{
    // A character no file name holds separates the name from the flag.
    return name + (formatted ? std::string("\0F", 2) : std::string("\0P", 2));
}

CTextureHandle CResourceManager::GetTexture(const std::string& name, bool keep)
{
    const std::string key = ToLowerPath(name);
    std::unique_lock<std::mutex> lock(m_lock);
    auto found = m_textures.find(key);
    HTEXTURE spare = 0;
    if (found == m_textures.end()) {
        // Read and decoded without the lock: a cached request from the main thread must
        // never wait for a decode on the preloader's lowest-priority worker.
        lock.unlock();
        HTEXTURE loaded = TextureLoad(m_hge, key, std::string());
        lock.lock();
        found = m_textures.find(key);
        if (found == m_textures.end())
            found = m_textures.emplace(key, new CTextureHolder(loaded)).first; // owned by the map
        else
            spare = loaded; // another thread loaded the name meanwhile: its texture is kept
    }
    CTextureHolder* holder = found->second;
    // Every keep takes its own lasting reference, cached or not: a keep that took none on
    // an already cached name let its ReleaseTexture take away another user's reference.
    if (keep) {
        holder->AddRef();
        ++holder->m_lastingRefs;
    }
    // The handle's reference is counted here, under the manager's lock, and adopted by the
    // handle: taking the handle's lock inside the manager's would invert the release order.
    holder->AddRef();
    CTextureHandle handle(this, holder, &CResourceManager::FreeTexture, CTextureHandle::SAdoptReference());
    lock.unlock();
    if (spare)
        m_hge->Texture_Free(spare);
    return handle;
}

void CResourceManager::ReleaseTexture(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto found = m_textures.find(ToLowerPath(name));
    if (found == m_textures.end() || found->second->m_lastingRefs == 0)
        return;
    --found->second->m_lastingRefs;
    if (found->second->DecRef() == 0)
        FreeTextureEntryLocked(found);
}

void CResourceManager::FreeTexture(CTextureHolder* holder)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Found by identity before the holder is touched: between the last handle's decrement
    // and this lock another thread may have revived the holder and freed it itself, and the
    // pointer would then be stale.
    for (auto entry = m_textures.begin(); entry != m_textures.end(); ++entry) {
        if (entry->second != holder)
            continue;
        if (holder->GetRefCount() == 0)
            FreeTextureEntryLocked(entry);
        return;
    }
    for (auto left = m_leftTextures.begin(); left != m_leftTextures.end(); ++left) {
        if (*left != holder)
            continue;
        if (holder->GetRefCount() == 0) {
            m_leftTextures.erase(left);
            delete holder;
        }
        return;
    }
}

void CResourceManager::FreeTextureEntryLocked(std::unordered_map<std::string, CTextureHolder*>::iterator entry)
{
    CTextureHolder* holder = entry->second;
    m_textures.erase(entry);
    if (holder->GetValue())
        m_hge->Texture_Free(holder->GetValue());
    delete holder;
}

CFontHandle CResourceManager::GetFont(const std::string& name, bool keep, bool formatted)
{
    const std::string key = FontKey(name, formatted);
    auto found = m_fonts.find(key);
    if (found != m_fonts.end())
        return CFontHandle(this, found->second, &CResourceManager::FreeFont);
    if (!IsFileExists(name))
        return CFontHandle();
    hgeFont* font = formatted ? new CFormat_hgeFont(name.c_str()) : new hgeFont(name.c_str());
    CFontHolder* holder = new CFontHolder(font); // owned by the fonts map
    m_fonts.emplace(key, holder);
    if (keep) {
        holder->AddRef();
        ++holder->m_lastingRefs;
    }
    return CFontHandle(this, holder, &CResourceManager::FreeFont);
}

void CResourceManager::FreeFont(CFontHolder* holder)
{
    // Cached fonts stay; one that Clear let go while handles were on it goes with the last.
    for (auto left = m_leftFonts.begin(); left != m_leftFonts.end(); ++left) {
        if (*left != holder)
            continue;
        if (holder->GetRefCount() == 0) {
            m_leftFonts.erase(left);
            delete holder->GetValue();
            delete holder;
        }
        return;
    }
}

void CResourceManager::Clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // A holder that handles still point to (an animation a script keeps, say) is let go
    // rather than deleted: its value is freed or emptied and its last handle deletes it.
    for (auto& entry : m_textures) {
        CTextureHolder* holder = entry.second;
        if (holder->GetValue())
            m_hge->Texture_Free(holder->GetValue());
        holder->SetValue(0);
        for (; holder->m_lastingRefs > 0; --holder->m_lastingRefs)
            holder->DecRef();
        if (holder->GetRefCount() > 0)
            m_leftTextures.push_back(holder);
        else
            delete holder;
    }
    m_textures.clear();
    for (auto& entry : m_fonts) {
        CFontHolder* holder = entry.second;
        for (; holder->m_lastingRefs > 0; --holder->m_lastingRefs)
            holder->DecRef();
        // The font object itself stays while a handle may still draw with it.
        if (holder->GetRefCount() > 0) {
            m_leftFonts.push_back(holder);
        } else {
            delete holder->GetValue();
            delete holder;
        }
    }
    m_fonts.clear();
}

void CResourceManager::RestoreSystemFont()
{
    for (bool formatted : {false, true})
        if (!m_fonts.count(FontKey(kSystemFontName, formatted)))
            AddSystemFont(formatted);
}

size_t CResourceManager::GetTextureCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_textures.size();
}

int CResourceManager::GetTextureRefCount(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto found = m_textures.find(ToLowerPath(name));
    return found == m_textures.end() ? -1 : found->second->GetRefCount();
}

int CResourceManager::GetTextureLastingRefs(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto found = m_textures.find(ToLowerPath(name));
    return found == m_textures.end() ? -1 : found->second->m_lastingRefs;
}

bool CResourceManager::HasFont(const std::string& name, bool formatted) const
{
    return m_fonts.count(FontKey(name, formatted)) != 0;
}

} // namespace Quarnel
