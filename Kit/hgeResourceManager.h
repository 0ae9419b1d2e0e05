#pragma once
// Creates and keeps the resources a resource script defines (see ResourceScript for the
// format), loading each on first request or by group with Precache, and freeing them by
// group with Purge or when the manager goes. The script and every file are read through
// the kit's Resource_Load. Textures, raw resources, sounds and string tables may also be
// asked for by plain file name: they are then added under that name with the given group.
//
// Returned pointers and handles stay valid until their resource is purged. A particle
// system whose sprite is purged keeps running without a sprite (it draws nothing). Sound,
// music and stream resources load through the kit's sound calls; with the kit's sound off
// they give 0 and do not count as failures in Precache. Faults are written to the kit's
// log. Main thread only.

#include "Kit/HGE.h"
#include "Kit/ResourceScript.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class hgeSprite;
class hgeAnimation;
class hgeFont;
class hgeParticleSystem;
class hgeDistortionMesh;
class hgeStringTable;

class hgeResourceManager
{
public:
    explicit hgeResourceManager(const char* scriptname = nullptr);
    ~hgeResourceManager();
    hgeResourceManager(const hgeResourceManager&) = delete;
    hgeResourceManager& operator=(const hgeResourceManager&) = delete;

    // Frees everything and reads another script (none when null).
    void ChangeScript(const char* scriptname = nullptr);
    // Creates every resource of groupid (all of them for 0); true when all were created.
    bool Precache(int groupid = 0);
    // Frees every created resource of groupid (all for 0); their definitions stay.
    void Purge(int groupid = 0);

    void* GetResource(const char* name, int resgroup = 0);
    HTEXTURE GetTexture(const char* name, int resgroup = 0);
    HEFFECT GetEffect(const char* name, int resgroup = 0);
    HMUSIC GetMusic(const char* name, int resgroup = 0);
    HSTREAM GetStream(const char* name, int resgroup = 0);
    HTARGET GetTarget(const char* name);

    hgeSprite* GetSprite(const char* name);
    hgeAnimation* GetAnimation(const char* name);
    hgeFont* GetFont(const char* name);
    hgeParticleSystem* GetParticleSystem(const char* name);
    hgeDistortionMesh* GetDistortionMesh(const char* name);
    hgeStringTable* GetStringTable(const char* name, int resgroup = 0);

    // Whether the script defines a resource of that type and name (types as RES_SPRITE).
    bool IsDefined(int type, const char* name) const;
    // Whether that resource is created now.
    bool IsLoaded(int type, const char* name) const;

private:
    struct Entry
    {
        ResourceDesc desc;
        bool loaded = false;
        DWORD handle = 0; // texture, sound, music, stream, target
        void* raw = nullptr;
        DWORD rawSize = 0;
        // Apart, since hgeSprite has no virtual destructor.
        std::unique_ptr<hgeSprite> sprite;
        std::unique_ptr<hgeAnimation> animation;
        std::unique_ptr<hgeFont> font;
        std::unique_ptr<hgeParticleSystem> particles;
        std::unique_ptr<hgeDistortionMesh> mesh;
        std::unique_ptr<hgeStringTable> strings;

        Entry();
        ~Entry();
    };

    Entry* Find(int type, const std::string& name) const;
    // The entry of name, or a new one for a plain file name.
    Entry* FindOrAddFile(int type, const char* name, int resgroup);
    bool Create(Entry& e);
    // e once its resource is made (made now when it is not yet); null for none or a failure.
    Entry* Loaded(Entry* e);
    void Free(Entry& e);
    void FreeAll();
    void Log(const std::string& line) const;

    HGE* hge;
    std::vector<std::unique_ptr<Entry>> m_entries;   // in definition order
    std::unordered_map<std::string, Entry*> m_index; // type and name
    std::string m_scriptName;                        // named in the fault reports
};
