/*
 * Builds the table of script modules that the GUI tests install before the engine starts. The
 * table begins with the core modules, goes on with rendering, entity, control and screen modules,
 * and ends with two entries registered by the local functions here. GUITest::SetUp passes it to
 * InstallScriptModules ahead of SceneTest::SetUp, so an entry must be in the table by then for its
 * classes to reach the scripts.
 */
#include "GUIFixture.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/ScriptUtilityFunctionsScript.h"
#include "Quarnel/GUI/GUIScriptModules.h"
#include "Quarnel/Render/AnimationScript.h"
#include "Quarnel/Render/RenderClipperScript.h"
#include "Quarnel/Scene/ParticleSystemScriptClasses.h"
#include "Quarnel/Scene/SceneScriptModules.h"

namespace {

// The global game API's particle classes, which the tests' particle systems need.
bool RegisterTestParticleClasses()
{
    // No module name is given, so luabind puts these classes in Lua's global table. The script
    // host must already have its Lua state when this runs.
    luabind::module(ScriptHost::Instance().GetLuaState())[ParticleSystemScriptClasses()];
    return true;
}

// The global game API's list classes ("vector_string" for the text pages) and utilities.
bool RegisterTestUtilityFunctions()
{
    luabind::module(ScriptHost::Instance().GetLuaState())[ScriptUtilityScriptFunctions()];
    return true;
}

} // namespace

const std::vector<SScriptModule>& GUITestModules()
{
    // Filled on the first call and kept until the process ends, so the returned reference stays
    // valid from one test to the next.
    static const std::vector<SScriptModule> modules = [] {
        // The additions below go into this separate vector and leave the core list as it is.
        std::vector<SScriptModule> table = GetCoreScriptModules();
        table.push_back(
            {{"spr", "Animation", "CAnimation", "CreateAnimationByTextureName"}, {}, &RegisterAnimationScriptClasses});
        table.push_back({{"CRenderClipper"}, {}, &RegisterRenderClipperScriptClass});
        table.push_back(EntityScriptModule());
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
        table.push_back(ScreenControllerScriptModule());
        table.push_back(GameScreenScriptModule());
        table.push_back(GameObjectBaseScriptModule());
        table.push_back(ParticleSystemEntityScriptModule());
        table.push_back({{"hgeParticleSystem", "hgeParticleSystemInfo"}, {}, &RegisterTestParticleClasses});
        table.push_back({{"vector_string", "ToolInfo", "vector_tool_info"}, {}, &RegisterTestUtilityFunctions});
        return table;
    }();
    return modules;
}
