#pragma once
// The icons the executable carries, found by the resource name that HGE_ICON holds: "#101",
// the text form of the numeric resource id 101, is the game's own icon. Main thread.

struct SDL_Surface;

// A new surface of the named icon for SDL_SetWindowIcon (the caller frees it); null for a
// null name, a name of another form or an id the executable does not carry.
SDL_Surface* CreateIconSurface(const char* resourceName);
