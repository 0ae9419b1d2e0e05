/*
 * Ties one lazily made entity to the mouse pointer in both directions. Update copies the pointer
 * into the entity, and OnPositionChanged carries other moves back to the pointer. The
 * m_moveSystemCursor flag, down only during Update, keeps the first from setting off the second.
 */
#include "Quarnel/Scene/MouseHolder.h"

#include "Quarnel/Core/Engine.h"
#include "Quarnel/Scene/EntityManager.h"

namespace Quarnel {

namespace {

CMouseHolder* g_mouseHolder = nullptr;

} // namespace

CMouseHolder::CMouseHolder()
{
    SetVisible(false);
}

CMouseHolder::~CMouseHolder()
{
    // The next use after the manager deleted it makes a new one.
    if (g_mouseHolder == this)
        g_mouseHolder = nullptr;
}

CMouseHolder* GetMouseHolder()
{
    if (!g_mouseHolder) {
        PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
        CEntityManager* manager = engine ? engine->GetEntityManager() : nullptr;
        if (!manager)
            return nullptr;
        // Stored before AddEntity, which runs OnCreated at once: a GetMouseHolder call from there
        // finds this instance and does not make a second.
        g_mouseHolder = new CMouseHolder(); // owned by the entity manager
        manager->AddEntity(g_mouseHolder);
    }
    return g_mouseHolder;
}

void CMouseHolder::Update(float)
{
    m_moveSystemCursor = false;
    float x = 0.0f, y = 0.0f;
    if (PelfroFramework::CEngine* engine = GetEngine(); engine && engine->GetKit())
        engine->GetKit()->Input_GetMousePos(&x, &y);
    // Without an engine or kit this moves the entity to (0, 0).
    SetXY(x, y);
    m_moveSystemCursor = true;
}

void CMouseHolder::OnPositionChanged()
{
    if (!m_moveSystemCursor)
        return;
    PelfroFramework::CEngine* engine = GetEngine();
    if (!engine || engine != PelfroFramework::GetEngine())
        return;
    if (engine->GetKit() && engine->GetKit()->System_IsActive())
        engine->GetKit()->Input_SetMousePos(GetX(), GetY());
    engine->SetMousePosition(GetX(), GetY());
}

} // namespace Quarnel
