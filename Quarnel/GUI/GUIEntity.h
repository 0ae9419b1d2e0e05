#pragma once
// The older framework's GUI base of the list boxes: an entity with a rectangle (corners in
// screen pixels, right and bottom edges excluded) and its own mouse routing among its own
// kind, separate from the engine's controls. Every live GUI entity is listed in
// g_guiEntities in construction order. Main thread only.

#include "Quarnel/Scene/Entity.h"

#include <vector>

namespace PelfroFramework {

class CGUIEntity : public CEntity
{
public:
    CGUIEntity();
    ~CGUIEntity() override;

    // The mouse routing alone.
    void Update(float elapsed) override;
    // The children first; then the rectangle is recentred with its size kept.
    void OnPositionChanged() override;

    virtual void OnMouseOver(bool over);
    virtual void OnLeftButton(bool down);
    virtual void OnRightButton(bool down);
    // x1 <= x < x2 and y1 <= y < y2.
    virtual bool HitTest(float x, float y);

    // Another entity on a higher layer, or the same layer and a higher screen z, covers
    // this one and takes the mouse; the winner leaves the others alone. Only a key-up event
    // ends a press.
    void UpdateMouse();

    void SetRect(float x1, float y1, float x2, float y2);
    float GetX1() const { return m_x1; }
    float GetY1() const { return m_y1; }
    float GetX2() const { return m_x2; }
    float GetY2() const { return m_y2; }
    bool IsMouseOver() const { return m_mouseOver; }
    bool IsLeftPressed() const { return m_leftPressed; }

protected:
    float m_x1 = 0.0f, m_y1 = 0.0f, m_x2 = 0.0f, m_y2 = 0.0f;
    bool m_mouseOver = false;
    bool m_leftPressed = false;
    bool m_rightPressed = false;
};

extern std::vector<CGUIEntity*> g_guiEntities;

} // namespace PelfroFramework
