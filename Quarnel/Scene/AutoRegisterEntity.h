#pragma once
// An entity that registers itself with the engine's entity manager when constructed (it
// joins the pending list and its OnCreated runs), so the manager owns it from birth. Base
// of the game objects; owner is the game screen that lists it, set and cleared by that
// screen, never owned. Main thread only.

#include "Quarnel/Scene/Entity.h"

namespace Quarnel {

class CGameScreen;

class CAutoRegisterEntity : public PelfroFramework::CEntity
{
public:
    CAutoRegisterEntity();

    CGameScreen* GetOwner() const { return m_owner; }
    void SetOwner(CGameScreen* owner) { m_owner = owner; }

private:
    CGameScreen* m_owner = nullptr;
};

} // namespace Quarnel
