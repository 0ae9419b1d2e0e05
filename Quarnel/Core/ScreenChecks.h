#pragma once
// Checks of the screen a game may run on, over Platform's desktop service (the primary
// display) and message service. Offered utilities: nothing in the game calls them. The
// display is read only while SDL video is up. Main thread.

namespace Quarnel {

// The primary screen is narrower than it is tall; false when its size cannot be read.
bool IsPortraitScreen();
// The primary display offers a mode of exactly that size at 32 bits per pixel.
bool IsScreenModeAvailable(int width, int height);
// False after an error box when the screen is in portrait orientation or offers no 32-bit
// mode of that size; true otherwise. Returns once the box has been dismissed.
bool CheckStartupScreen(int width, int height);

} // namespace Quarnel
