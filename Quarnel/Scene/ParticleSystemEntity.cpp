/*
 * Runs one kit particle system from the state of its entity. Loading puts a system in place, the
 * first update or SetGeneration fires it, later updates advance it, and drawing moves it to the
 * entity before rendering. m_fired records that firing has been dealt with; loading leaves that
 * flag alone, so a system loaded after it is set waits for SetGeneration.
 */
#include "Quarnel/Scene/ParticleSystemEntity.h"

#include "Kit/hgeParticleSystem.h"
#include "Kit/hgeResourceManager.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Scene/EntityManager.h"

namespace Quarnel {

CParticleSystemEntity::CParticleSystemEntity() = default;

CParticleSystemEntity::~CParticleSystemEntity() = default;

void CParticleSystemEntity::FireSystem(hgeParticleSystem* system)
{
    system->SetAge(system->info.fLifetime == -1.0f ? -1.0f : 0.0f);
}

void CParticleSystemEntity::LoadParticleSystem(const std::string& psiFile, hgeSprite* sprite)
{
    // The old system is freed before the new one is built, so the two never exist together;
    // pointers from GetParticleSystem end here.
    m_system.reset();
    m_system = std::make_unique<hgeParticleSystem>(psiFile.c_str(), sprite);
}

void CParticleSystemEntity::SetGeneration(bool generate)
{
    // Set even without a system, so SetGeneration(false) before loading also cancels the automatic
    // start.
    m_fired = true;
    if (!m_system)
        return;
    // Age -2 is the kit's mark for a stopped system.
    if (generate)
        FireSystem(m_system.get());
    else
        m_system->SetAge(-2.0f);
}

void CParticleSystemEntity::SetClipRect(float x, float y, float w, float h)
{
    m_clipRect = std::make_unique<SClipRect>(SClipRect{x, y, w, h});
}

void CParticleSystemEntity::Update(float elapsed)
{
    if (!m_fired) {
        // The first update only fires the system; particles come from the next one on.
        if (m_system) {
            m_fired = true;
            FireSystem(m_system.get());
        }
        // Without a system the flag stays false, so one loaded later is still fired. Visibility is
        // not tested before this point, so hidden entities fire too.
        return;
    }
    if (!m_system || !IsVisible())
        return;
    if (m_affectedByEntityAngle) {
        // The turned direction lasts for this update only. With a base of 1.0 and an angle of 0.5
        // each update emits at 1.5; without the restore the second would use 2.0.
        const float direction = m_system->info.fDirection;
        m_system->info.fDirection = direction + GetScrAngle();
        m_system->Update(elapsed);
        m_system->info.fDirection = direction;
    } else {
        m_system->Update(elapsed);
    }
}

void CParticleSystemEntity::Render()
{
    if (!m_system)
        return;
    HGE* kit = GetEngine() ? GetEngine()->GetKit() : nullptr;
    // The casts drop fractions: 10.7 becomes 10.
    if (m_clipRect && kit)
        kit->Gfx_SetClipping(int(m_clipRect->x), int(m_clipRect->y), int(m_clipRect->w), int(m_clipRect->h));
    const float scale = GetScrScale();
    m_system->MoveTo(GetScrX() * scale, GetScrY() * scale);
    if (m_system->GetParticlesAlive() > 0) {
        if (!m_affectedByOpacity)
            m_system->Render();
        else if (IsVisible())
            m_system->RenderWithAlpha(GetScrOpacity());
    }
    // Resets clipping to the whole screen under the same condition that set it, so later draws are
    // not cut.
    if (m_clipRect && kit)
        kit->Gfx_SetClipping();
}

CParticleSystemEntity* CreateParticleSystemEntity(const std::string& psiFile, const std::string& spriteName)
{
    PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
    CEntityManager* manager = engine ? engine->GetEntityManager() : nullptr;
    // Tested before the entity is made, since without a manager nobody would own it.
    if (!manager)
        return nullptr;
    auto* entity = new CParticleSystemEntity(); // owned by the entity manager
    manager->AddEntity(entity);
    hgeResourceManager* resources = engine->GetResourceManager();
    hgeSprite* sprite = resources ? resources->GetSprite(spriteName.c_str()) : nullptr;
    entity->LoadParticleSystem(psiFile, sprite);
    return entity;
}

} // namespace Quarnel
