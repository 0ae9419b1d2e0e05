#pragma once
// The one process-wide cache of textures and fonts by file name, handing out counted
// handles (CValueHolderPointer): two handles on one name share one holder, so a file is
// loaded once however many objects draw it.
//
// Textures: keyed by the lower-cased name; any thread (the main thread and the texture
// preloader's worker), under the manager's lock. A file is read and decoded outside the
// lock, so no request waits for another thread's decode; when two threads loaded the same
// name at once, the first texture inserted is kept and the other freed. A
// texture lives while handles or lasting references ("keep") are on it: each GetTexture
// with keep takes one lasting reference and each ReleaseTexture drops one; when none of
// either is left the texture is freed and the entry removed. A name that cannot be loaded
// is cached with texture 0 (reported once by TextureLoad).
//
// Fonts: keyed by the name exactly as given together with the markup flag (a formatted
// font reads colour markup, a plain one draws it); main thread only. A font stays loaded
// until Clear, whatever its count. The built-in "SystemFont" exists in both forms from the
// manager's creation, made from embedded data, with a lasting reference.
//
// Instance() creates the manager on first use (main thread) and it lives until the process
// ends. Other managers may be made for tests; each holds one kit reference for its life.
// Clear frees every texture and font; a holder that handles still point to is left to its
// last handle (its texture reads 0, its font object stays until then). The destructor
// frees even those: every handle must be gone by then.

#include "Kit/HGE.h"
#include "Quarnel/Render/ValueHolderPointer.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class hgeFont;

namespace Quarnel {

class CResourceManager;
typedef CValueHolder<HTEXTURE> CTextureHolder;
typedef CValueHolder<hgeFont*> CFontHolder;
typedef CValueHolderPointer<HTEXTURE, CResourceManager> CTextureHandle;
typedef CValueHolderPointer<hgeFont*, CResourceManager> CFontHandle;

class CResourceManager
{
public:
    static CResourceManager* Instance();

    // On the kit object in use (HelperKit); loads the built-in font.
    CResourceManager();
    ~CResourceManager();
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    // The cached or newly loaded texture; keep adds one lasting reference, to be given back
    // by one ReleaseTexture.
    CTextureHandle GetTexture(const std::string& name, bool keep);
    // Drops one lasting reference of the name; nothing when the name is not cached or has
    // no lasting reference (a handle's reference is never taken away).
    void ReleaseTexture(const std::string& name);
    // Release operation of texture handles: frees the holder if it is still cached and
    // nobody took it again meanwhile.
    void FreeTexture(CTextureHolder* holder);

    // The cached or newly loaded font (CFormat_hgeFont when formatted); an empty handle when
    // no file of that name exists. keep adds a lasting reference.
    CFontHandle GetFont(const std::string& name, bool keep, bool formatted);
    // Release operation of font handles: cached fonts stay; a font Clear let go goes with
    // its last handle.
    void FreeFont(CFontHolder* holder);

    // Frees every cached texture and font and empties both maps.
    void Clear();
    // The built-in font made again after a Clear took it: for a kit started anew in the
    // same process, once the old kit's textures went with the cleared cache.
    void RestoreSystemFont();

    // Tests and benchmarks: the number of cached textures, and the count and lasting
    // references of a name's holder (-1 when not cached).
    size_t GetTextureCount();
    int GetTextureRefCount(const std::string& name);
    int GetTextureLastingRefs(const std::string& name);
    bool HasFont(const std::string& name, bool formatted) const;

    static constexpr const char* kSystemFontName = "SystemFont";

private:
    static std::string FontKey(const std::string& name, bool formatted);
    void AddSystemFont(bool formatted);
    void FreeTextureEntryLocked(std::unordered_map<std::string, CTextureHolder*>::iterator entry);

    HGE* m_hge;
    std::unordered_map<std::string, CTextureHolder*> m_textures;
    std::unordered_map<std::string, CFontHolder*> m_fonts;
    // Holders Clear let go while handles were on them; the last handle deletes each.
    std::vector<CTextureHolder*> m_leftTextures;
    std::vector<CFontHolder*> m_leftFonts;
    std::mutex m_lock;
};

} // namespace Quarnel
