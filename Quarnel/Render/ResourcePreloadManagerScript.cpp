/*
 * Binds the texture preloader to Lua through luabind, so that scripts can announce textures, list
 * folders and tune the loading limits. The screen-change, per-frame and shutdown calls are not
 * bound and stay with the C++ side.
 */
#include "Quarnel/Render/ResourcePreloadManagerScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Render/ResourcePreloadManager.h"

#include <luabind/luabind.hpp>

bool RegisterResourcePreloadManagerScriptClass()
{
    using Quarnel::CResourcePreloadManager;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // The strings are the names scripts call by, spelling included, so a C++ method that is
    // renamed must keep its string here. Luabind derives the argument conversions from the method
    // signatures.
    luabind::module(L)[luabind::class_<CResourcePreloadManager>("CResourcePreloadManager")
                           .def("PreloadTextures", &CResourcePreloadManager::PreloadTextures)
                           .def("ParseFolder", &CResourcePreloadManager::ParseFolder)
                           .def("SetMaxSizeJPG", &CResourcePreloadManager::SetMaxSizeJPG)
                           .def("SetMaxSizePNG", &CResourcePreloadManager::SetMaxSizePNG)
                           .def("SetMaxSizeDDS", &CResourcePreloadManager::SetMaxSizeDDS)
                           .def("SetThreadResourceLoadDelay", &CResourcePreloadManager::SetThreadResourceLoadDelay)
                           .def("SetFPSThrashold", &CResourcePreloadManager::SetFPSThrashold)
                           .def("SetDistanceToPurge", &CResourcePreloadManager::SetDistanceToPurge)
                           .def("SetFPSBufferSize", &CResourcePreloadManager::SetFPSBufferSize)];
    return true;
}
