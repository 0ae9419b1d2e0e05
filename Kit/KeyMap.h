#pragma once
// Keyboard keys as the kit reports them: one table from SDL scancodes (physical key
// positions) to Windows virtual-key codes, and the key names of Input_GetKeyName.
// Both sides of Shift, Ctrl and Alt give the generic codes, both Enter keys give
// HGEK_ENTER. Pure tables: no SDL initialisation needed, callable from any thread.

#include <SDL2/SDL_scancode.h>

class KeyMap
{
public:
    // The virtual-key code of a physical key, 0 when the kit has none for it. With Num
    // Lock off the keypad's digits and point give the navigation keys, as Windows does.
    static int ToVirtualKey(SDL_Scancode scancode, bool numLock = true);

    // The name of a key or mouse button code; "?" for codes the kit doesn't define. The
    // text is static.
    static const char* KeyName(int key);
};
