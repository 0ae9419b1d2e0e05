/*
 * Routes the mouse to rectangular entities, each deciding for itself during its own update.
 * Constructor and destructor keep g_guiEntities current, and UpdateMouse scans that list for a
 * visible, unpaused entity lying higher under the mouse. If there is none, this one gets the hover
 * and button handlers, which do nothing until overridden.
 */
#include "Quarnel/GUI/GUIEntity.h"

#include "Kit/HGE.h"
#include "Kit/KeyCodes.h"
#include "Quarnel/Core/Engine.h"

#include <algorithm>

namespace PelfroFramework {

std::vector<CGUIEntity*> g_guiEntities;

CGUIEntity::CGUIEntity()
{
    g_guiEntities.push_back(this);
}

CGUIEntity::~CGUIEntity()
{
    auto found = std::find(g_guiEntities.begin(), g_guiEntities.end(), this);
    if (found != g_guiEntities.end())
        g_guiEntities.erase(found);
}

void CGUIEntity::Update(float)
{
    UpdateMouse();
}

void CGUIEntity::OnPositionChanged()
{
    CEntity::OnPositionChanged();
    // The size is taken before the corners move. A rect from (10, 20) to (110, 60) centred on
    // (200, 100) becomes (150, 80) to (250, 120).
    const float w = m_x2 - m_x1;
    const float h = m_y2 - m_y1;
    m_x1 = GetScrX() - w * 0.5f;
    m_y1 = GetScrY() - h * 0.5f;
    m_x2 = m_x1 + w;
    m_y2 = m_y1 + h;
}

void CGUIEntity::OnMouseOver(bool) {}

void CGUIEntity::OnLeftButton(bool) {}

void CGUIEntity::OnRightButton(bool) {}

bool CGUIEntity::HitTest(float x, float y)
{
    // The right and bottom edges are excluded, so of two rects meeting at x = 100 only the right
    // one is hit there.
    return m_x1 <= x && x < m_x2 && m_y1 <= y && y < m_y2;
}

void CGUIEntity::SetRect(float x1, float y1, float x2, float y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
}

void CGUIEntity::UpdateMouse()
{
    CEngine* engine = GetEngine();
    HGE* kit = engine ? engine->GetKit() : nullptr;
    const float mx = engine ? engine->GetMouseX() : 0.0f;
    const float my = engine ? engine->GetMouseY() : 0.0f;

    if (!HitTest(mx, my)) {
        if (m_mouseOver) {
            OnMouseOver(false);
            m_mouseOver = false;
        }
    } else {
        // Nothing is called during the scan, so the list cannot change under it.
        const float layer = GetLayer();
        const float z = GetScrZ();
        for (CGUIEntity* other : g_guiEntities) {
            if (other == this || !other->HitTest(mx, my) || other->IsPaused() || !other->IsVisible())
                continue;
            const float otherLayer = other->GetLayer();
            if (layer < otherLayer || (layer == otherLayer && z < other->GetScrZ())) {
                // The handler may change the list, so the loop must not continue after it.
                // Returning also skips the button handling below.
                if (m_mouseOver) {
                    OnMouseOver(false);
                    m_mouseOver = false;
                }
                return;
            }
        }
        if (!m_mouseOver) {
            OnMouseOver(true);
            m_mouseOver = true;
        }
        if (kit && kit->Input_KeyDown(HGEK_LBUTTON)) {
            OnLeftButton(true);
            m_leftPressed = true;
        }
        if (kit && kit->Input_KeyDown(HGEK_RBUTTON)) {
            OnRightButton(true);
            m_rightPressed = true;
        }
    }
    // This runs outside the rect too, so a press dragged off still gets its release, with
    // m_mouseOver already false. The flag is cleared after the handler, which therefore still sees
    // it set.
    if (m_leftPressed && kit && kit->Input_KeyUp(HGEK_LBUTTON)) {
        OnLeftButton(false);
        m_leftPressed = false;
    }
    if (m_rightPressed && kit && kit->Input_KeyUp(HGEK_RBUTTON)) {
        OnRightButton(false);
        m_rightPressed = false;
    }
}

} // namespace PelfroFramework
