#pragma once
// While an element that takes the keyboard is shown (the developer console), the keyboard is
// its own: the game's readers of the kit's keys (controls' key equivalents, typed
// characters, Alt+Enter, the scripts' key state) ask here first and see no key, and the kit's
// events reach the owner alone. Mouse buttons are not keys here. Main thread only.

namespace Quarnel {

class CElement;

class CKeyboardOwner
{
public:
    // The element that owns the keyboard while it is visible and not paused; null for none.
    // Not owned: the owner clears itself before it goes.
    static void Set(CElement* owner);
    static CElement* Get();
    // The owner is shown: the game reads no keyboard.
    static bool IsTaken();
    // Whether the game may read the kit's state of the key: always for mouse buttons, for
    // keyboard keys only while nothing has taken the keyboard.
    static bool GameMayRead(int key);
};

} // namespace Quarnel
