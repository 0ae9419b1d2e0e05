#pragma once
// Where the GUI controls get fonts and textures by file name: the process's texture and
// font cache unless a test or benchmark put another manager in its place. Main thread only.

namespace Quarnel {

class CResourceManager;

CResourceManager& GetGUIResourceManager();
// Not owned; null restores the process's cache.
void SetGUIResourceManager(CResourceManager* manager);

} // namespace Quarnel
