// The game's script table: the core's modules first, every later one at its place in the
// one documented order, and each registers the names it declares.
#include "src/Base/ScriptModuleTable.h"

#include "Quarnel/Core/Script/ScriptHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The registration order, as the script modules' table documents it.
const char* const kDocumentedOrder[] = {
    "Timer", "Animation", "CAnimation", "spr", "CRenderClipper", "CEntity", "CAutoRegisterEntity", "Sprite",
    "CompositionElement", "CompositionSequence", "CMouseHolder", "CreditsText", "PelfroAnimationEffector",
    "AnimationEffector", "AutoRegAnimationEffector", "FramesEffector", "AnimEntity", "RefCounter", "GUIControl",
    "Slider", "CheckBox", "Text", "CTextEntity", "CButtonEntity", "GUIEntity", "ListboxEntity", "ListboxEntityEx",
    "ScreenEntity", "ButtonListener", "ListboxListener", "CScreenEx", "Console", "ScreentController", "SPlayer",
    "CGameScreen", "CScriptedGameScreen", "CTask", "CLevelScreen", "CGameState", "CGameStateRecord", "CPlayField",
    "CGameObjectBase", "CGameObject", "CParticleSystemEntity", "SoundEntity", "MusicEntity", "AmbientSoundEntity",
    // The global game API's functions.
    "PlaySound", "PlayMusic", "StopMusic", "LoadSound", "LoadMusic", "SetMusicFadeRate", "GetCurrentMusicTrackName",
    "GetCurrentMusicTrackDuration", "CResourcePreloadManager", "SetSystemWallpaper", "SetSystemScreenSaver",
    "SaveResourceIntoMyDocumetsFolder", "MovieEntity"};

TEST(ScriptModuleTableTest, ModulesFollowTheDocumentedOrder)
{
    const std::vector<SScriptModule>& table = GetGameScriptModules();
    const std::vector<SScriptModule>& core = GetCoreScriptModules();
    ASSERT_GE(table.size(), core.size());
    for (size_t i = 0; i < core.size(); ++i)
        EXPECT_EQ(table[i].registerFunction, core[i].registerFunction) << "core module " << i;

    // Modules follow the documented order; inside one module its names may stand in any
    // order (a base class is named first), and its free functions need not be documented.
    auto documentedIndex = [](const std::string& name) {
        const char* const* at = std::find(std::begin(kDocumentedOrder), std::end(kDocumentedOrder), name);
        return at == std::end(kDocumentedOrder) ? -1 : int(at - std::begin(kDocumentedOrder));
    };
    int previousLast = -1;
    for (const SScriptModule& module : table) {
        ASSERT_NE(module.registerFunction, nullptr);
        int first = -1, last = -1;
        for (const std::string& name : module.classes) {
            int index = documentedIndex(name);
            if (index < 0)
                continue;
            first = first < 0 ? index : std::min(first, index);
            last = std::max(last, index);
        }
        ASSERT_GE(first, 0) << module.classes.front() << " names no documented class";
        EXPECT_GT(first, previousLast) << module.classes.front() << " is out of order";
        previousLast = last;
    }
}

TEST(ScriptModuleTableTest, EveryDeclaredNameIsAScriptGlobal)
{
    InstallScriptModules(GetGameScriptModules()); // no effect once the host exists
    lua_State* L = ScriptHost::Instance().GetLuaState();
    for (const SScriptModule& module : GetGameScriptModules()) {
        for (const std::string& name : module.classes) {
            lua_getglobal(L, name.c_str());
            EXPECT_FALSE(lua_isnil(L, -1)) << name;
            lua_pop(L, 1);
        }
    }
    lua_getglobal(L, "DEFAULT_TAG_NAME");
    ASSERT_TRUE(lua_isstring(L, -1));
    EXPECT_STREQ(lua_tostring(L, -1), "Default");
    lua_pop(L, 1);
}

// Every module of the documented table is in the game's table: each row by the first name it
// declares.
TEST(ScriptModuleTableTest, EveryDocumentedModuleIsPresent)
{
    const char* const kRows[] = {"Timer", "Animation", "CRenderClipper", "CEntity", "Sprite", "CompositionElement",
                                 "CompositionSequence", "CMouseHolder", "CreditsText", "PelfroAnimationEffector",
                                 "AutoRegAnimationEffector", "FramesEffector", "AnimEntity", "RefCounter", "Slider",
                                 "CheckBox", "Text", "CTextEntity", "CButtonEntity", "GUIEntity", "ScreenEntity",
                                 "CScreenEx", "Console", "ScreentController", "SPlayer", "CGameScreen",
                                 "CScriptedGameScreen", "CTask", "CLevelScreen", "CGameState", "CPlayField",
                                 "CGameObjectBase", "CGameObject", "CParticleSystemEntity", "SoundEntity",
                                 "MusicEntity", "AmbientSoundEntity", "PlaySound", "CResourcePreloadManager",
                                 "SetSystemWallpaper", "MovieEntity"};
    static_assert(sizeof kRows / sizeof kRows[0] == 41, "one name for each row of the table");
    std::vector<std::string> declared;
    for (const SScriptModule& module : GetGameScriptModules())
        declared.insert(declared.end(), module.classes.begin(), module.classes.end());
    for (const char* name : kRows)
        EXPECT_NE(std::find(declared.begin(), declared.end(), name), declared.end()) << name;
}

} // namespace
