#pragma once
// One input event as the application's dispatch sees it: position, type and wheel.
// Types: 1 left down, 2 left up, 3 right down, 4 right up, 5 move, 6 wheel, 7 key down,
// 8 key up, 0 anything else (the middle button included).

#include "Quarnel/Core/RefCounter.h"

struct hgeInputEvent;

namespace Quarnel {

class CInputEvent : public CRefCounter
{
public:
    enum EType
    {
        kNone = 0,
        kLeftButtonDown = 1,
        kLeftButtonUp = 2,
        kRightButtonDown = 3,
        kRightButtonUp = 4,
        kMouseMove = 5,
        kMouseWheel = 6,
        kKeyDown = 7,
        kKeyUp = 8,
    };

    CInputEvent(float x, float y, int type, int wheel) : m_x(x), m_y(y), m_type(type), m_wheel(wheel) {}
    explicit CInputEvent(const hgeInputEvent& event);

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    int GetType() const { return m_type; }
    int GetWheel() const { return m_wheel; }

private:
    float m_x;
    float m_y;
    int m_type;
    int m_wheel;
};

} // namespace Quarnel
