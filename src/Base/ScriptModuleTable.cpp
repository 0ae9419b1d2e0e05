/*
 * Assembles the ordered list of script modules that CDemoApp hands to InstallScriptModules. The
 * list starts with the core's modules and the game's are appended one by one, either as records
 * from module functions or as records written in place from names and a registering function.
 * Position matters: luabind has to know a base class before a class that names it as its base, and
 * a later binding of a global name replaces an earlier one.
 */
#include "src/Base/ScriptModuleTable.h"

#include "Quarnel/Audio/AudioScriptModules.h"
#include "Quarnel/GUI/GUIScriptModules.h"
#include "Quarnel/Core/DesktopExtrasScript.h"
#include "Quarnel/GUI/ConsoleScript.h"
#include "Quarnel/Render/AnimationScript.h"
#include "Quarnel/Render/RenderClipperScript.h"
#include "Quarnel/Render/ResourcePreloadManagerScript.h"
#include "Quarnel/Saving/GameStateScript.h"
#include "Quarnel/Saving/PlayerScript.h"
#include "Quarnel/Scene/SceneScriptModules.h"
#include "src/Base/Credits/CreditsTextScript.h"
#include "src/Base/GameObject/GameObjectScript.h"
#include "src/Base/GameScriptApi.h"
#include "src/Screens/Level/ScriptedGameScreenScript.h"
#include "src/Screens/Level/LevelScreenScript.h"
#include "src/Screens/Level/PlayField/PlayFieldScript.h"
#include "src/Screens/Level/TaskScript.h"

// Each module joins at its place in the order when it is built; see ScriptModules.cpp. Within
// a module a base class is named before the classes derived from it.
const std::vector<SScriptModule>& GetGameScriptModules()
{
    // The lambda is called at once, so the vector can be filled by pushes and still end up const.
    // It runs on the first call only; later calls return the same vector, and references to it
    // stay valid until the program exits.
    static const std::vector<SScriptModule> modules = [] {
        // A separate vector, so the pushes below do not change the core's own list.
        std::vector<SScriptModule> table = GetCoreScriptModules();
        // Written in place because a plain registering function is used here, not one that returns
        // a whole record. The strings are the names scripts see.
        table.push_back({{"spr", "Animation", "CAnimation", "CreateAnimationByTextureName", "CloneAnimation",
                          "SetSpriteColor", "GetSpriteColorStr"},
                         {},
                         &RegisterAnimationScriptClasses});
        table.push_back({{"CRenderClipper"}, {}, &RegisterRenderClipperScriptClass});
        table.push_back(EntityScriptModule());
        table.push_back(SpriteExEntityScriptModule());
        table.push_back(CompositionElementScriptModule());
        table.push_back(CompositionSequenceScriptModule());
        table.push_back(MouseHolderScriptModule());
        table.push_back(CreditsTextScriptModule());
        table.push_back(AnimationEffectorScriptModule());
        table.push_back(AutoRegAnimationEffectorScriptModule());
        table.push_back(FramesEffectorScriptModule());
        table.push_back(AnimExEntityScriptModule());
        table.push_back(GUIControlScriptModule());
        table.push_back(SliderScriptModule());
        table.push_back(CheckBoxScriptModule());
        table.push_back(TextFieldScriptModule());
        table.push_back(TextEntityScriptModule());
        table.push_back(ButtonEntityScriptModule());
        table.push_back(ListboxEntityExScriptModule());
        table.push_back(ScreenEntityScriptModule());
        table.push_back(ScreenExScriptModule());
        table.push_back({{"Console"}, {}, &RegisterConsoleScriptClass});
        table.push_back(ScreenControllerScriptModule());
        table.push_back({{"SPlayer"}, {}, &RegisterPlayerScriptApi});
        // CLevelScreen derives from CGameScreen, so this entry stays ahead of the level screen's.
        table.push_back(GameScreenScriptModule());
        table.push_back(ScriptedGameScreenScriptModule());
        table.push_back(TaskScriptModule());
        table.push_back(LevelScreenScriptModule());
        table.push_back({{"CGameState", "CGameStateRecord"}, {}, &RegisterGameStateScriptApi});
        table.push_back(PlayFieldScriptModule());
        table.push_back(GameObjectBaseScriptModule());
        table.push_back({{"CGameObject"}, {}, &RegisterGameObjectScriptApi});
        table.push_back(ParticleSystemEntityScriptModule());
        table.push_back(SoundEntityScriptModule());
        table.push_back(MusicEntityScriptModule());
        table.push_back(AmbientSoundEntityScriptModule());
        // Has to come after the core modules at the front of the table: its "Timer" function takes
        // over a global name that the core's class already holds.
        table.push_back(GameScriptApiModule());
        table.push_back({{"CResourcePreloadManager"}, {}, &RegisterResourcePreloadManagerScriptClass});
        table.push_back({{"SetSystemWallpaper", "SetSystemScreenSaver", "SaveResourceIntoMyDocumetsFolder"},
                         {},
                         &RegisterDesktopExtrasScriptFunctions});
        table.push_back(MovieEntityScriptModule());
        return table;
    }();
    return modules;
}
