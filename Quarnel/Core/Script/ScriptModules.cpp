#include "Quarnel/Core/Script/ScriptModules.h"

#include "Quarnel/Core/Timer/TimerScript.h"

// The full order, each module added at its place when it is built:
//   "Timer"; "Animation", "CAnimation", "spr"; "CRenderClipper"; "CEntity",
//   "CAutoRegisterEntity"; "Sprite"; "CompositionElement"; "CompositionSequence";
//   "CMouseHolder"; "CreditsText"; "PelfroAnimationEffector", "AnimationEffector";
//   "AutoRegAnimationEffector"; "FramesEffector"; "AnimEntity"; "RefCounter", "GUIControl";
//   "Slider"; "CheckBox"; "Text"; "CTextEntity"; "CButtonEntity"; "GUIEntity",
//   "ListboxEntity", "ListboxEntityEx"; "ScreenEntity"; "ButtonListener",
//   "ListboxListener", "CScreenEx"; "Console"; "ScreentController"; "SPlayer";
//   "CGameScreen"; "CScriptedGameScreen"; "CTask"; "CLevelScreen"; "CGameState",
//   "CGameStateRecord"; "CPlayField"; "CGameObjectBase"; "CGameObject";
//   "CParticleSystemEntity"; "SoundEntity"; "MusicEntity"; "AmbientSoundEntity"; the global
//   game API (its function "Timer" replaces the timer class as the global "Timer");
//   "CResourcePreloadManager"; "SetSystemWallpaper", "SetSystemScreenSaver",
//   "SaveResourceIntoMyDocumetsFolder"; "MovieEntity".
namespace {
const std::vector<SScriptModule>* g_installed = nullptr;
}

const std::vector<SScriptModule>& GetCoreScriptModules()
{
    static const std::vector<SScriptModule> modules = {
        {{"Timer"}, {}, &RegisterTimerScriptApi},
    };
    return modules;
}

const std::vector<SScriptModule>& GetScriptModules()
{
    return g_installed ? *g_installed : GetCoreScriptModules();
}

void InstallScriptModules(const std::vector<SScriptModule>& modules)
{
    g_installed = &modules;
}
