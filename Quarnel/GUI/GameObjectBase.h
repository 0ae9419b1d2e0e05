#pragma once
// A named object of a game screen: a self-registering entity that shows one owned
// animation at its screen transform, can clip its drawing to a rectangle, and can carry a
// particle-system entity that follows it (a child of the object's parent, owned by the
// entity manager). The screen whose list holds the object is its owner; the object leaves
// that list when it is deleted. Main thread only.

#include "Quarnel/Render/Animation.h"
#include "Quarnel/Render/RenderClipper.h"
#include "Quarnel/Scene/AnimationHolder.h"
#include "Quarnel/Scene/AutoRegisterEntity.h"

#include <cstdint>
#include <string>

namespace Quarnel {

class CParticleSystemEntity;

class CGameObjectBase : public CAutoRegisterEntity, public CRenderClipper, public IAnimationHolder
{
public:
    // Takes the animation over (null leaves an object that draws and animates nothing): an
    // animation already held through CPointers (a script's) is shared, so the holder's later
    // changes reach the object; one nobody holds becomes the object's. Opacity 1 when the
    // animation's colour has alpha, else 0; an animation with a frame rate plays from the
    // start. The angle is in radians.
    CGameObjectBase(const std::string& name, CAnimation* animation, float x, float y, float z, float angle,
                    float scaleX, float scaleY);
    ~CGameObjectBase() override;

    // Advances the animation while visible, then moves a following particle system to a
    // random point of the object's frame.
    void Update(float elapsed) override;
    // The animation at the screen transform, its alpha scaled by the screen opacity, inside
    // the clip rectangle when clipping is on.
    void Render() override;

    // The frames effector steps this animation.
    CAnimation* GetAnimation() const override { return m_animation.Get(); }
    // An owned copy (sharing the texture handle) replaces the animation; opacity and
    // playing state stay.
    void SetAnimation(const CAnimation& animation);

    // A fired particle system on the kit's sprite resource of that name, attached to the
    // object's parent and registered; a system attached before is forgotten, not ended.
    void AddParticleSystem(const std::string& psiFile, const std::string& spriteName, bool follow);
    // Only while the particle entity still exists: it may be destroyed on its own.
    bool HasParticleSystem() const { return GetParticleSystem() != nullptr; }
    CParticleSystemEntity* GetParticleSystem() const;
    // Stops the system, kills its particles and destroys its entity.
    void ResetParticleSystem();
    bool IsParticlesFollow() const { return m_particlesFollow; }

private:
    CPointer<CAnimation> m_animation;
    // The particle entity belongs to the entity manager; its serial tells whether it lives.
    CParticleSystemEntity* m_particles = nullptr;
    uint64_t m_particlesSerial = 0;
    bool m_particlesFollow = false;
};

} // namespace Quarnel
