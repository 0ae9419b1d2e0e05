/*
 * Answers texture and animation lookups through a replaceable source. GetSceneResources picks the
 * installed source, or a default one when none is set. The default prefers the engine's resource
 * manager and uses its own texture map only when there is none.
 */
#include "Quarnel/Scene/SceneResources.h"

#include "Kit/hgeResourceManager.h"
#include "Quarnel/Core/Engine.h"

#include <map>

namespace Quarnel {

namespace {

class CKitSceneResources : public ISceneResources
{
public:
    HTEXTURE GetTexture(const std::string& name) override
    {
        PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
        if (!engine || !engine->GetKit())
            return 0;
        // The manager's answer is final, even 0, and is not copied into m_textures.
        if (hgeResourceManager* manager = engine->GetResourceManager())
            return manager->GetTexture(name.c_str());
        HGE* kit = engine->GetKit();
        // Handles belong to one kit object; a new kit starts a new cache.
        if (kit != m_kit) {
            m_kit = kit;
            m_textures.clear();
        }
        auto found = m_textures.find(name);
        if (found != m_textures.end())
            return found->second;
        HTEXTURE texture = kit->Texture_Load(name.c_str());
        // Failures are not stored, so a name that failed is tried again on the next call.
        if (texture)
            m_textures[name] = texture; // freed by the kit when it shuts down
        return texture;
    }

    hgeAnimation* GetAnimation(const std::string& name) override
    {
        PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
        hgeResourceManager* manager = engine ? engine->GetResourceManager() : nullptr;
        return manager ? manager->GetAnimation(name.c_str()) : nullptr;
    }

private:
    HGE* m_kit = nullptr;
    std::map<std::string, HTEXTURE> m_textures;
};

CKitSceneResources& DefaultResources()
{
    // Built on first use and kept until exit.
    static CKitSceneResources resources;
    return resources;
}

// An installed source must outlive its use here; its owner has to set null or another source
// before deleting it.
ISceneResources* g_resources = nullptr;

} // namespace

ISceneResources& GetSceneResources()
{
    return g_resources ? *g_resources : DefaultResources();
}

void SetSceneResources(ISceneResources* resources)
{
    g_resources = resources;
}

} // namespace Quarnel
