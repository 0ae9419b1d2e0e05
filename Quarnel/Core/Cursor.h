#pragma once
// One named cursor of the application: the sprite the application draws for it (an
// animation of the kit, not owned; null for none), whether that sprite is also drawn small
// beside the system arrow (mode 4), and its own system cursor (null: the standard arrow).
// Held through a shared pointer; main thread only.

#include "Kit/HGE.h"

#include <string>

class hgeAnimation;

namespace Quarnel {

class CCursor
{
public:
    bool m_smallSprite = false;
    hgeAnimation* m_sprite = nullptr; // not owned
    HCURSOR m_cursor = nullptr;       // not owned; null is the standard arrow
    std::string m_name;
};

// How the cursor shows over the window.
enum ECursorDisplayMode : int32_t
{
    kCursorHidden = 0,        // no system cursor, nothing drawn
    kCursorSprite = 1,        // no system cursor, the current cursor's sprite drawn
    kCursorArrow = 2,         // the standard arrow
    kCursorSystem = 3,        // the current cursor's own system cursor, else the arrow
    kCursorArrowAndSmall = 4, // the arrow, and the small sprite beside it when flagged
};

} // namespace Quarnel
