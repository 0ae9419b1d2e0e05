/*
 * Turns the definitions of a resource script into entries and makes the actual resources only when
 * they are asked for. ChangeScript fills m_entries, which owns the entries, and m_index, which
 * finds them by type and name. A getter finds its entry, and Loaded calls Create if nothing is
 * made yet; Create may call other getters for a texture or sprite, so one request can load a
 * chain. Free undoes Create but keeps the definition, so a purged resource is made again on its
 * next request. Entries live on the heap, so their addresses hold while m_entries grows.
 */
#include "Kit/hgeResourceManager.h"

#include "Kit/DataFault.h"
#include "Kit/HelperKit.h"
#include "Kit/hgeAnimation.h"
#include "Kit/hgeDistortionMesh.h"
#include "Kit/hgeFont.h"
#include "Kit/hgeParticleSystem.h"
#include "Kit/hgeSprite.h"
#include "Kit/hgeStringTable.h"
#include "Platform/PathResolver.h"

#include <cstdlib>

namespace {
// The type is part of the key, so a texture and a sprite may share a name. The number ends at the
// first colon, so a colon within the name cannot make two keys collide.
std::string Key(int type, const std::string& name)
{
    return std::to_string(type) + ":" + name;
}
} // namespace

// Defined here, where the resource classes are complete: the header only forward-declares them,
// and unique_ptr cannot delete an incomplete type.
hgeResourceManager::Entry::Entry() = default;
hgeResourceManager::Entry::~Entry() = default;

hgeResourceManager::hgeResourceManager(const char* scriptname) : hge(HelperKit::Acquire())
{
    ChangeScript(scriptname);
}

hgeResourceManager::~hgeResourceManager()
{
    // Freeing goes through the kit, so it must be finished before the kit is released.
    FreeAll();
    hge->Release();
}

void hgeResourceManager::Log(const std::string& line) const
{
    // The line is passed as an argument and not as the format, since a resource or file name in it
    // may contain a percent sign.
    hge->System_Log("%s", line.c_str());
    // Every line is a fault of the script or of a resource it defines; the report names the script.
    const char kScriptMark[] = "Resource script ";
    // A line that already opens with the mark goes out unchanged; any other gets the mark and the
    // script's name in front. The size is reduced by one to leave the terminating zero out of the
    // comparison.
    DataFault::Report(line.compare(0, sizeof kScriptMark - 1, kScriptMark) == 0 ? line
                                                                               : kScriptMark + m_scriptName + ": " + line);
}

// Entry's destructor does not give back kit handles or raw data, so each entry has to pass through
// Free before the list is cleared.
void hgeResourceManager::FreeAll()
{
    // Dependents first: particle systems and sprites before the textures they use.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        Free(**it);
    // Cleared only after the loop, because Free walks m_entries to detach sprites from particle
    // systems. The index holds plain pointers into these entries and must be emptied along with
    // them.
    m_entries.clear();
    m_index.clear();
}

void hgeResourceManager::ChangeScript(const char* scriptname)
{
    FreeAll();
    // Set before parsing, since Log puts this name into faults reported while the script is read.
    m_scriptName = scriptname ? scriptname : "";
    if (!scriptname)
        return;
    HGE* kit = hge;
    ResourceScript script(
        [kit](const std::string& name, std::string& text) {
            DWORD size = 0;
            void* data = kit->Resource_Load(name.c_str(), &size);
            if (!data)
                return false;
            // The length comes from the loader and not from a terminating zero, so the text may
            // hold any bytes.
            text.assign(static_cast<const char*>(data), size);
            kit->Resource_Free(data);
            return true;
        },
        [this](const std::string& line) { Log(line); },
        [kit](const std::string& name) {
            // The file on disk when there is one ("..", "." and links included), else the
            // name as the packs find it.
            const char* made = kit->Resource_MakePath(name.c_str());
            std::string path = ResolvePath(made ? made : name);
            // With a null buffer realpath allocates the result, which has to be freed after the
            // copy. It fails for a path that does not exist on disk, and the folded name then
            // serves instead.
            char* real = realpath(path.c_str(), nullptr);
            if (!real)
                return ResourceScript::FoldedName(name);
            std::string file = real;
            std::free(real);
            return file;
        });
    script.ParseFile(scriptname);
    // Only definitions are recorded here; no resource is loaded until a getter or Precache asks
    // for it.
    for (const auto& d : script.Resources()) {
        auto e = std::make_unique<Entry>();
        e->desc = *d;
        // The plain pointer is taken before the move on the next line, which leaves e empty.
        m_index[Key(d->type, d->name)] = e.get();
        m_entries.push_back(std::move(e));
    }
}

hgeResourceManager::Entry* hgeResourceManager::Find(int type, const std::string& name) const
{
    auto it = m_index.find(Key(type, name));
    return it == m_index.end() ? nullptr : it->second;
}

// An entry that exists is returned as it is, and resgroup counts only for a new one: a file first
// asked for with group 3 stays in group 3 when asked for again with group 5. The new entry uses
// the name as its file name too.
hgeResourceManager::Entry* hgeResourceManager::FindOrAddFile(int type, const char* name, int resgroup)
{
    if (!name)
        return nullptr;
    if (Entry* e = Find(type, name))
        return e;
    auto e = std::make_unique<Entry>();
    e->desc.type = type;
    e->desc.name = name;
    e->desc.filename = name;
    e->desc.resgroup = resgroup;
    Entry* added = e.get();
    m_index[Key(type, name)] = added;
    m_entries.push_back(std::move(e));
    return added;
}

// Plain files added by an earlier getter call count as defined too, even if their loading failed.
bool hgeResourceManager::IsDefined(int type, const char* name) const
{
    return name && Find(type, name);
}

bool hgeResourceManager::IsLoaded(int type, const char* name) const
{
    Entry* e = name ? Find(type, name) : nullptr;
    return e && e->loaded;
}

bool hgeResourceManager::Precache(int groupid)
{
    // A failure does not end the walk; the remaining resources are still tried, and the result
    // only tells that something is missing.
    bool all = true;
    // Creating may add plain-file entries (a sprite's texture by file name): walk by index.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // This reference survives entries being added during Create because the vector holds
        // pointers, not the entries themselves. The size is read anew on each pass, so added
        // entries are visited as well.
        Entry& e = *m_entries[i];
        if (groupid != 0 && e.desc.resgroup != groupid)
            continue;
        if (!e.loaded && !Create(e))
            all = false;
    }
    return all;
}

void hgeResourceManager::Purge(int groupid)
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (groupid == 0 || (*it)->desc.resgroup == groupid)
            Free(**it);
}

// Makes the resource e describes and sets loaded on success. On failure loaded stays false, so the
// next request tries again. It does not check whether e is already loaded; Loaded and Precache do
// that before calling.
bool hgeResourceManager::Create(Entry& e)
{
    const ResourceDesc& d = e.desc;
    const std::string what = std::string(ResourceScript::CommandName(d.type)) + " " + d.name;
    switch (d.type) {
    case RES_RESOURCE:
        e.raw = hge->Resource_Load(d.filename.c_str(), &e.rawSize);
        e.loaded = e.raw != nullptr;
        break;
    case RES_TEXTURE:
        e.handle = hge->Texture_Load(d.filename.c_str(), 0, d.mipmap);
        e.loaded = e.handle != 0;
        break;
    case RES_EFFECT:
        e.handle = hge->Effect_Load(d.filename.c_str());
        // Effects, music and streams count as loaded even with handle 0, which is what they get
        // when sound is off. They are then not retried on each request, and Free has to test the
        // handle. For textures and targets 0 is a failure.
        e.loaded = true;
        break;
    case RES_MUSIC:
        e.handle = hge->Music_Load(d.filename.c_str());
        if (e.handle)
            hge->Music_SetAmplification(e.handle, d.amplify);
        e.loaded = true;
        break;
    case RES_STREAM:
        e.handle = hge->Stream_Load(d.filename.c_str());
        e.loaded = true;
        break;
    case RES_TARGET:
        e.handle = hge->Target_Create(d.width, d.height, d.zbuffer);
        e.loaded = e.handle != 0;
        break;
    case RES_SPRITE:
    case RES_ANIMATION: {
        // The texture may be a defined name or a plain file name; a file not known yet is added
        // under this resource's group, so both are purged together. An empty name is allowed and
        // gives a sprite with no texture.
        HTEXTURE tex = d.texture.empty() ? 0 : GetTexture(d.texture.c_str(), d.resgroup);
        if (!d.texture.empty() && !tex) {
            Log(what + ": texture " + d.texture + " cannot be loaded");
            return false;
        }
        hgeSprite* spr;
        // The animation is set up through a hgeSprite pointer so that both kinds share the calls
        // below, but it is owned through its own type so that the right destructor runs.
        if (d.type == RES_ANIMATION) {
            e.animation =
                std::make_unique<hgeAnimation>(tex, d.frames, d.fps, d.rect[0], d.rect[1], d.rect[2], d.rect[3]);
            spr = e.animation.get();
        } else {
            e.sprite = std::make_unique<hgeSprite>(tex, d.rect[0], d.rect[1], d.rect[2], d.rect[3]);
            spr = e.sprite.get();
        }
        spr->SetColor(d.color);
        spr->SetZ(d.z);
        spr->SetBlendMode(d.blend);
        spr->SetHotSpot(d.hotX, d.hotY);
        spr->SetFlip(d.flipX, d.flipY);
        if (e.animation)
            e.animation->SetMode(d.mode);
        e.loaded = true;
        break;
    }
    case RES_FONT: {
        DWORD size = 0;
        void* data = hge->Resource_Load(d.filename.c_str(), &size);
        if (!data)
            break;
        // A size of 0 would make the font take the bytes for a file name: an empty file is
        // an empty description.
        static const char kEmpty[1] = {'\0'};
        const char* description = size ? static_cast<const char*>(data) : kEmpty;
        e.font = std::make_unique<hgeFont>(description, size ? size : 1, d.filename.c_str(), 0, d.mipmap);
        hge->Resource_Free(data);
        e.font->SetColor(d.color);
        e.font->SetZ(d.z);
        e.font->SetBlendMode(d.blend);
        e.font->SetScale(d.scale);
        e.font->SetProportion(d.proportion);
        e.font->SetRotation(d.rotation);
        e.font->SetTracking(d.tracking);
        e.font->SetSpacing(d.spacing);
        e.loaded = true;
        break;
    }
    case RES_PARTICLE: {
        DWORD size = 0;
        void* data = hge->Resource_Load(d.filename.c_str(), &size);
        if (!data)
            break;
        hgeParticleSystemInfo info{};
        // ReadInfo copies the values out of the data, so the data can be freed at once, before the
        // result is tested; that way the failure path does not leak it.
        bool read = hgeParticleSystem::ReadInfo(data, size, &info);
        hge->Resource_Free(data);
        if (!read) {
            Log(what + ": " + d.filename + " is not a particle system file");
            return false;
        }
        // The name is looked up among the sprites first and then among the animations, and either
        // is created on the way if needed. This comes after ReadInfo, which clears the sprite.
        // Having none is logged but is not a failure.
        info.sprite = d.sprite.empty() ? nullptr : GetSprite(d.sprite.c_str());
        if (!info.sprite && !d.sprite.empty())
            info.sprite = GetAnimation(d.sprite.c_str());
        if (!info.sprite)
            Log(what + ": sprite " + d.sprite + " not found, the system draws nothing");
        e.particles = std::make_unique<hgeParticleSystem>(&info);
        e.loaded = true;
        break;
    }
    case RES_DISTORT: {
        // The same rule as for sprites: no texture name is fine, but a named texture that cannot
        // be loaded stops the creation.
        HTEXTURE tex = d.texture.empty() ? 0 : GetTexture(d.texture.c_str(), d.resgroup);
        if (!d.texture.empty() && !tex) {
            Log(what + ": texture " + d.texture + " cannot be loaded");
            return false;
        }
        e.mesh = std::make_unique<hgeDistortionMesh>(d.cols, d.rows);
        e.mesh->SetTexture(tex);
        e.mesh->SetTextureRect(d.rect[0], d.rect[1], d.rect[2], d.rect[3]);
        e.mesh->SetBlendMode(d.blend);
        e.mesh->Clear(d.color, d.z);
        e.loaded = true;
        break;
    }
    case RES_STRTABLE: {
        DWORD size = 0;
        void* data = hge->Resource_Load(d.filename.c_str(), &size);
        if (!data)
            break;
        e.strings = std::make_unique<hgeStringTable>();
        e.strings->Parse(static_cast<const char*>(data), size, d.filename.c_str());
        hge->Resource_Free(data);
        e.loaded = true;
        break;
    }
    default:
        break;
    }
    // Reached by the cases that broke off without setting loaded; those that returned early have
    // logged a more exact reason. A resource without a file, such as a target, is reported by its
    // name.
    if (!e.loaded)
        Log(what + ": cannot load " + (d.filename.empty() ? d.name : d.filename));
    return e.loaded;
}

void hgeResourceManager::Free(Entry& e)
{
    // Makes a second call harmless, so Purge can be followed by FreeAll, and entries that were
    // never created need no special care.
    if (!e.loaded)
        return;
    switch (e.desc.type) {
    case RES_RESOURCE:
        hge->Resource_Free(e.raw);
        e.raw = nullptr;
        e.rawSize = 0;
        break;
    case RES_TEXTURE:
        hge->Texture_Free(e.handle);
        break;
    case RES_EFFECT:
        if (e.handle)
            hge->Effect_Free(e.handle);
        break;
    case RES_MUSIC:
        if (e.handle)
            hge->Music_Free(e.handle);
        break;
    case RES_STREAM:
        if (e.handle)
            hge->Stream_Free(e.handle);
        break;
    case RES_TARGET:
        hge->Target_Free(e.handle);
        break;
    case RES_SPRITE:
    case RES_ANIMATION:
        // Systems still holding this sprite go on without one instead of drawing a freed one.
        for (auto& other : m_entries)
            if (other->particles && other->particles->info.sprite &&
                (other->particles->info.sprite == e.sprite.get() || other->particles->info.sprite == e.animation.get()))
                other->particles->info.sprite = nullptr;
        e.sprite.reset();
        e.animation.reset();
        break;
    case RES_FONT:
        e.font.reset();
        break;
    case RES_PARTICLE:
        e.particles.reset();
        break;
    case RES_DISTORT:
        e.mesh.reset();
        break;
    case RES_STRTABLE:
        e.strings.reset();
        break;
    default:
        break;
    }
    e.handle = 0;
    e.loaded = false;
}

// The common step of all getters: null passes through, a finished entry is returned at once, and
// anything else is created now.
hgeResourceManager::Entry* hgeResourceManager::Loaded(Entry* e)
{
    return e && (e->loaded || Create(*e)) ? e : nullptr;
}

void* hgeResourceManager::GetResource(const char* name, int resgroup)
{
    // The bytes stay owned by the manager, so the caller must not free them; Purge does that.
    Entry* e = Loaded(FindOrAddFile(RES_RESOURCE, name, resgroup));
    return e ? e->raw : nullptr;
}

HTEXTURE hgeResourceManager::GetTexture(const char* name, int resgroup)
{
    Entry* e = Loaded(FindOrAddFile(RES_TEXTURE, name, resgroup));
    return e ? e->handle : 0;
}

HEFFECT hgeResourceManager::GetEffect(const char* name, int resgroup)
{
    Entry* e = Loaded(FindOrAddFile(RES_EFFECT, name, resgroup));
    return e ? e->handle : 0;
}

HMUSIC hgeResourceManager::GetMusic(const char* name, int resgroup)
{
    Entry* e = Loaded(FindOrAddFile(RES_MUSIC, name, resgroup));
    return e ? e->handle : 0;
}

HSTREAM hgeResourceManager::GetStream(const char* name, int resgroup)
{
    Entry* e = Loaded(FindOrAddFile(RES_STREAM, name, resgroup));
    return e ? e->handle : 0;
}

// A target needs a size that a bare name cannot give, so it has to be defined by the script and an
// unknown name yields 0. The getters for sprites, animations, fonts, particle systems and meshes
// likewise only look up.
HTARGET hgeResourceManager::GetTarget(const char* name)
{
    Entry* e = Loaded(name ? Find(RES_TARGET, name) : nullptr);
    return e ? e->handle : 0;
}

hgeSprite* hgeResourceManager::GetSprite(const char* name)
{
    Entry* e = Loaded(name ? Find(RES_SPRITE, name) : nullptr);
    return e ? e->sprite.get() : nullptr;
}

hgeAnimation* hgeResourceManager::GetAnimation(const char* name)
{
    Entry* e = Loaded(name ? Find(RES_ANIMATION, name) : nullptr);
    return e ? e->animation.get() : nullptr;
}

hgeFont* hgeResourceManager::GetFont(const char* name)
{
    Entry* e = Loaded(name ? Find(RES_FONT, name) : nullptr);
    return e ? e->font.get() : nullptr;
}

hgeParticleSystem* hgeResourceManager::GetParticleSystem(const char* name)
{
    Entry* e = Loaded(name ? Find(RES_PARTICLE, name) : nullptr);
    return e ? e->particles.get() : nullptr;
}

hgeDistortionMesh* hgeResourceManager::GetDistortionMesh(const char* name)
{
    Entry* e = Loaded(name ? Find(RES_DISTORT, name) : nullptr);
    return e ? e->mesh.get() : nullptr;
}

// A string table needs nothing but its file, so an unknown name is taken as a file name and added,
// as for textures.
hgeStringTable* hgeResourceManager::GetStringTable(const char* name, int resgroup)
{
    Entry* e = Loaded(FindOrAddFile(RES_STRTABLE, name, resgroup));
    return e ? e->strings.get() : nullptr;
}
