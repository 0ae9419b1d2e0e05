#pragma once
// The one invisible entity that follows the mouse: every update it takes the kit's pointer
// position as its own position without moving the pointer; when anything else moves it
// through a position setter, it moves the system pointer (while the window is active) and
// the engine's mouse position. Scripts attach entities to it to make them follow the
// pointer. It never enters the render list and does not pass position notices on. Made on
// first use and registered with the entity manager, which deletes it. Main thread only.

#include "Quarnel/Scene/Entity.h"

namespace Quarnel {

class CMouseHolder : public PelfroFramework::CEntity
{
public:
    CMouseHolder();
    ~CMouseHolder() override;

    void Update(float elapsed) override;
    void OnPositionChanged() override;

private:
    bool m_moveSystemCursor = true;
};

// The instance; made and registered on first use (null without an entity manager).
CMouseHolder* GetMouseHolder();

} // namespace Quarnel
