#pragma once
// One kit particle system in the scene. The entity owns the system: it fires it on its
// first update (without advancing it), then advances it with the frame time while the
// entity is visible, optionally turning the emission direction by the entity's screen
// angle; every draw moves the emitter to the screen position times the screen scale and
// draws, optionally with the screen opacity, optionally clipped. Made by
// "CreateParticleSystemEntity" (owned by the entity manager) or by the script constructor
// (owned by its script object). Main thread only.

#include "Quarnel/Scene/Entity.h"

#include <memory>
#include <string>

class hgeParticleSystem;
class hgeSprite;

namespace Quarnel {

class CParticleSystemEntity : public PelfroFramework::CEntity
{
public:
    CParticleSystemEntity();
    ~CParticleSystemEntity() override;

    void Update(float elapsed) override;
    void Render() override;

    // Replaces the system by one made from the description file (read through the kit's
    // resource loading) with the sprite (may be null, not owned); it starts stopped. A file
    // that cannot be read gives a system that emits and draws nothing.
    virtual void LoadParticleSystem(const std::string& psiFile, hgeSprite* sprite);

    // True fires the system, false stops its emission (live particles run out); either way
    // the first-update firing is no longer due.
    void SetGeneration(bool generate);
    void AffectedByEntityAngle(bool affected) { m_affectedByEntityAngle = affected; }
    void AffectedByOpacity(bool affected) { m_affectedByOpacity = affected; }
    hgeParticleSystem* GetParticleSystem() const { return m_system.get(); }
    void SetClipRect(float x, float y, float w, float h);
    bool IsFired() const { return m_fired; }

    // Age -1 for an endless system (lifetime -1), else 0.
    static void FireSystem(hgeParticleSystem* system);

private:
    struct SClipRect
    {
        float x, y, w, h;
    };

    std::unique_ptr<hgeParticleSystem> m_system;
    bool m_fired = false;
    bool m_affectedByEntityAngle = false;
    bool m_affectedByOpacity = false;
    std::unique_ptr<SClipRect> m_clipRect;
};

// The factory of "CreateParticleSystemEntity": registered with the entity manager, on the
// kit resource manager's sprite of that name (none when missing), not attached. Null
// without an entity manager.
CParticleSystemEntity* CreateParticleSystemEntity(const std::string& psiFile, const std::string& spriteName);

} // namespace Quarnel
