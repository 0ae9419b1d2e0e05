/*
 * Implements a screen object that draws one animation and may drag a particle system along. Update
 * advances the animation and then places the particles; Render draws the same animation with the
 * entity's screen opacity folded into its colour. The particle entity is held as a bare pointer
 * plus serial, so access after its creation goes through GetParticleSystem, which yields null once
 * that entity has gone.
 */
#include "Quarnel/GUI/GameObjectBase.h"

#include "Kit/hgeParticleSystem.h"
#include "Kit/hgeResourceManager.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/GUI/GameScreen.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Scene/EntityManager.h"
#include "Quarnel/Scene/ParticleSystemEntity.h"

namespace Quarnel {

CGameObjectBase::CGameObjectBase(const std::string& name, CAnimation* animation, float x, float y, float z, float angle,
                                 float scaleX, float scaleY)
    : m_animation(animation)
{
    SetName(name);
    if (m_animation) {
        // Only the top byte counts: colour 0x00FFFFFF starts the object at opacity 0, 0x01FFFFFF
        // already at 1.
        SetOpacity((m_animation->GetColor(0) >> 24) != 0 ? 1.0f : 0.0f);
        if (m_animation->GetSpeed() > 0.0f)
            m_animation->Play();
    } else {
        SetOpacity(0.0f);
    }
    SetXY(x, y);
    SetZ(z);
    SetAngle(angle);
    SetScaleX(scaleX);
    SetScaleY(scaleY);
}

CGameObjectBase::~CGameObjectBase()
{
    // The particle entity is a child of the parent, not of this object, so it would otherwise
    // outlive it.
    ResetParticleSystem();
    if (CGameScreen* owner = GetOwner())
        owner->UnregisterGameObject(this);
}

void CGameObjectBase::SetAnimation(const CAnimation& animation)
{
    // Whoever still holds the previous animation keeps it, but changes made there no longer reach
    // this object.
    m_animation = new CAnimation(animation); // made first, the argument may be the current one
}

CParticleSystemEntity* CGameObjectBase::GetParticleSystem() const
{
    return m_particles && PelfroFramework::CEntity::IsLive(m_particles, m_particlesSerial) ? m_particles : nullptr;
}

void CGameObjectBase::AddParticleSystem(const std::string& psiFile, const std::string& spriteName, bool follow)
{
    PelfroFramework::CEngine* engine = GetEngine();
    hgeResourceManager* resources = engine ? engine->GetResourceManager() : nullptr;
    hgeSprite* sprite = resources ? resources->GetSprite(spriteName.c_str()) : nullptr;
    auto* particles = new CParticleSystemEntity(); // owned by the entity manager once registered
    particles->LoadParticleSystem(psiFile, sprite);
    CParticleSystemEntity::FireSystem(particles->GetParticleSystem());
    particles->SetZ(0.001f);
    // Being a sibling, the system does not inherit this object's transform; Update copies the
    // position over when follow is set.
    particles->AttachTo(GetParent());
    if (CEntityManager* manager = GetEntityManager())
        manager->AddEntity(particles);
    else
        particles->Destroy();
    m_particles = particles;
    m_particlesSerial = particles->GetSerial();
    m_particlesFollow = follow;
}

void CGameObjectBase::ResetParticleSystem()
{
    if (CParticleSystemEntity* particles = GetParticleSystem()) {
        if (hgeParticleSystem* system = particles->GetParticleSystem())
            system->Stop(true);
        particles->Destroy();
    }
    m_particles = nullptr;
    m_particlesFollow = false;
}

void CGameObjectBase::Update(float elapsed)
{
    // Without an animation there is no frame to pick a point from, so the particles are not moved
    // either.
    if (!m_animation)
        return;
    // Hiding the object freezes its animation, while a following system below is still moved.
    if (IsVisible())
        m_animation->Update(elapsed);
    CParticleSystemEntity* particles = GetParticleSystem();
    if (!particles || !m_particlesFollow)
        return;
    const SScreenTransform at = GetScrTransform();
    particles->SetZ(GetScrZ() + 0.1f);
    particles->SetXY(at.x, at.y);
    float hx, hy;
    m_animation->GetHotSpot(&hx, &hy);
    const float w = m_animation->GetWidth(), h = m_animation->GetHeight();
    HGE* kit = GetEngine() ? GetEngine()->GetKit() : nullptr;
    // Both truncations come first, x before y, as the kit's generator is then drawn.
    const int xFrom = int(-hx), xTo = int(w - hx), yFrom = int(-hy), yTo = int(h - hy);
    const int ox = kit ? kit->Random_Int(xFrom, xTo) : 0;
    const int oy = kit ? kit->Random_Int(yFrom, yTo) : 0;
    // Offsets are in unscaled frame pixels from the hot spot. A 64 wide frame with hot spot 32
    // gives -32 to 32; a drawn 10 at scale 2 lands 20 pixels to the right.
    particles->SetXY(at.x + float(ox) * at.scaleX, at.y + float(oy) * at.scaleY);
}

void CGameObjectBase::Render()
{
    if (!m_animation)
        return;
    BeginClipping();
    const float a = GetScrOpacity();
    if (a > 0.0f) {
        const DWORD c = m_animation->GetColor(0);
        const DWORD alpha = DWORD(a * float(c >> 24));
        // Opacity 0.5 on a colour alpha of 128 draws with 64.
        m_animation->SetColor((alpha << 24) | (c & 0x00FFFFFF));
        const SScreenTransform at = GetScrTransform();
        m_animation->RenderEx(at.x, at.y, at.angle, at.scaleX, at.scaleY);
        // Restored because the next frame scales from this colour again; otherwise a half
        // transparent object would fade further with each draw, and others sharing the animation
        // would see it.
        m_animation->SetColor(c);
    }
    EndClipping(); // leaves the kit's clipping alone when clipping is off
}

} // namespace Quarnel
