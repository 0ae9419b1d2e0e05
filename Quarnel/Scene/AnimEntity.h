#pragma once
// An entity that plays and draws one animation: Update advances it, Render draws it like a
// sprite entity (drawColour with the alpha scaled by the screen opacity, then
// restoreColour). An animation the entity copied is owned; one taken from a resource
// manager by name is not. Main thread only.

#include "Kit/HGE.h"
#include "Quarnel/Scene/Entity.h"

class hgeAnimation;

namespace PelfroFramework {

class CAnimEntity : public CEntity
{
public:
    ~CAnimEntity() override;

    void Update(float elapsed) override;
    void Render() override;

    // An owned copy; the draw colours become the copy's first vertex colour.
    void SetAnimationCopy(const hgeAnimation& animation);
    // Not owned: the draw colours become its first vertex colour; null leaves none.
    void SetAnimationRef(hgeAnimation* animation);
    hgeAnimation* GetAnimation() const { return m_animation; }

    DWORD GetDrawColor() const { return m_drawColor; }
    void SetDrawColor(DWORD color) { m_drawColor = color; }
    DWORD GetRestoreColor() const { return m_restoreColor; }

protected:
    void ReleaseAnimation();

    hgeAnimation* m_animation = nullptr;
    bool m_ownsAnimation = false;
    DWORD m_drawColor = 0xFFFFFFFF;
    DWORD m_restoreColor = 0xFFFFFFFF;
};

} // namespace PelfroFramework
