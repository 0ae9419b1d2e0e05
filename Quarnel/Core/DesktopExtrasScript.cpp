/*
 * Binds the desktop functions into the script host's Lua state through luabind's unnamed module,
 * so scripts call them as plain globals.
 */
#include "Quarnel/Core/DesktopExtrasScript.h"

#include "Quarnel/Core/DesktopExtras.h"
#include "Quarnel/Core/Script/ScriptHost.h"

#include <luabind/luabind.hpp>

bool RegisterDesktopExtrasScriptFunctions()
{
    using namespace luabind;
    // SetSystemWallpaper is overloaded, so its bare address is ambiguous; each cast picks one
    // signature, and luabind chooses among the three by the arguments a script passes.
    typedef void (*ByBaseName)(const std::string&);
    typedef void (*ByFourNames)(const std::string&, const std::string&, const std::string&, const std::string&);
    typedef bool (*AsBmp)(const std::string&, const std::string&);
    lua_State* L = ScriptHost::Instance().GetLuaState();
    module(L)[def("SetSystemWallpaper", static_cast<ByBaseName>(&Quarnel::SetSystemWallpaper)),
              def("SetSystemWallpaper", static_cast<ByFourNames>(&Quarnel::SetSystemWallpaper)),
              def("SetSystemWallpaper", static_cast<AsBmp>(&Quarnel::SetSystemWallpaper)),
              def("SetSystemScreenSaver", &Quarnel::SetSystemScreenSaver),
              def("SaveResourceIntoMyDocumetsFolder", &Quarnel::SaveResourceIntoMyDocumetsFolder)];
    return true;
}
