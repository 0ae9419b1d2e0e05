#include "src/Base/ScriptModuleTable.h"

#include "Quarnel/Audio/AudioScriptModules.h"
#include "Quarnel/Render/AnimationScript.h"
#include "Quarnel/Render/RenderClipperScript.h"
#include "Quarnel/Saving/GameStateScript.h"
#include "Quarnel/Saving/PlayerScript.h"
#include "Quarnel/Scene/SceneScriptModules.h"
#include "src/Base/GameScriptApi.h"

// Each module joins at its place in the order when it is built; see ScriptModules.cpp. Within
// a module a base class is named before the classes derived from it.
const std::vector<SScriptModule>& GetGameScriptModules()
{
    static const std::vector<SScriptModule> modules = [] {
        std::vector<SScriptModule> table = GetCoreScriptModules();
        table.push_back({{"spr", "Animation", "CAnimation", "CreateAnimationByTextureName", "CloneAnimation",
                          "SetSpriteColor", "GetSpriteColorStr"},
                         {},
                         &RegisterAnimationScriptClasses});
        table.push_back({{"CRenderClipper"}, {}, &RegisterRenderClipperScriptClass});
        table.push_back(EntityScriptModule());
        table.push_back(SpriteExEntityScriptModule());
        table.push_back(MouseHolderScriptModule());
        table.push_back(AnimExEntityScriptModule());
        table.push_back({{"SPlayer"}, {}, &RegisterPlayerScriptApi});
        table.push_back({{"CGameState", "CGameStateRecord"}, {}, &RegisterGameStateScriptApi});
        table.push_back(SoundEntityScriptModule());
        table.push_back(MusicEntityScriptModule());
        table.push_back(AmbientSoundEntityScriptModule());
        table.push_back(GameScriptApiModule());
        table.push_back(MovieEntityScriptModule());
        return table;
    }();
    return modules;
}
