/*
 * Turns a raw HGE input event into the engine's own event: position and wheel are taken over as
 * they come, and only the type is translated.
 */
#include "Quarnel/Core/InputEvent.h"

#include "Kit/HGE.h"

namespace Quarnel {

namespace {

const int kLeftButton = 1;
const int kRightButton = 2;

int MapType(const hgeInputEvent& event)
{
    switch (event.type) {
    case INPUT_KEYDOWN:
        return CInputEvent::kKeyDown;
    case INPUT_KEYUP:
        return CInputEvent::kKeyUp;
    // Type and key together choose the result: INPUT_MBUTTONDOWN with key 2 gives kRightButtonDown
    // (3), while a key that is neither 1 nor 2 gives kNone.
    case INPUT_MBUTTONDOWN:
        return event.key == kLeftButton    ? CInputEvent::kLeftButtonDown
               : event.key == kRightButton ? CInputEvent::kRightButtonDown
                                           : CInputEvent::kNone;
    case INPUT_MBUTTONUP:
        return event.key == kLeftButton    ? CInputEvent::kLeftButtonUp
               : event.key == kRightButton ? CInputEvent::kRightButtonUp
                                           : CInputEvent::kNone;
    case INPUT_MOUSEMOVE:
        return CInputEvent::kMouseMove;
    case INPUT_MOUSEWHEEL:
        return CInputEvent::kMouseWheel;
    default:
        return CInputEvent::kNone;
    }
}

} // namespace

CInputEvent::CInputEvent(const hgeInputEvent& event)
    : m_x(event.x), m_y(event.y), m_type(MapType(event)), m_wheel(event.wheel)
{
}

} // namespace Quarnel
