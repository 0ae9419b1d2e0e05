// The game's global script API is in the game's script table and declares the sound and
// music functions.
#include "src/Base/GameScriptApi.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "src/Base/ScriptModuleTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(GameScriptApiTest, SoundAndMusicFunctionsAreScriptGlobals)
{
    const std::vector<SScriptModule>& table = GetGameScriptModules();
    EXPECT_TRUE(std::any_of(table.begin(), table.end(), [](const SScriptModule& module) {
        return module.registerFunction == &RegisterGameScriptApi;
    }));
    InstallScriptModules(table); // no effect once the host exists
    lua_State* L = ScriptHost::Instance().GetLuaState();
    for (const char* name : kGameScriptAudioFunctions) {
        lua_getglobal(L, name);
        EXPECT_TRUE(lua_isfunction(L, -1)) << name;
        lua_pop(L, 1);
    }
}

} // namespace
