#include "src/DemoApp.h"

#include "Kit/hgeAnimation.h"
#include "Kit/hgeFont.h"
#include "Platform/RegistryStore.h"
#include "Quarnel/Audio/AudioEngineManagers.h"
#include "Quarnel/Core/SaveFolder.h"
#include "Quarnel/GUI/GUIResources.h"
#include "Quarnel/Core/Script/HostCheck.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/Script/ScriptModules.h"
#include "Quarnel/GUI/Console.h"
#include "Quarnel/Saving/StringTable.h"
#include "src/Base/ScriptModuleTable.h"

namespace {

const char kSaveFolderPath[] = "Tandril Game Studios\\Dunmirth - Hollowmere\\SE";
const char kMaker[] = "Tandril Game Studios";
const char kProduct[] = "Dunmirth - Hollowmere";
const char kDemoSceneScript[] = "data\\Scripts\\DemoScene.lua";
const char kDemoAudioScript[] = "data\\Scripts\\DemoAudio.lua";
const char kDemoMenuScript[] = "data\\Scripts\\DemoMenu.lua";
const char kDemoConsoleScript[] = "data\\Scripts\\DemoConsole.lua";
const char kDemoTexture[] = "data\\Textures\\DemoSprite.png";
const char kDemoAnimation[] = "DemoOrbPulse";
const char kStringsFile[] = "data\\Text\\Strings.txt";
const char kResourceScript[] = "data\\Resource\\main.res";

} // namespace

CDemoApp::CDemoApp() : m_resources(new CDemoResources(*this))
{
    SetSize(1024, 768);
    SetFrameRate(60);
    SetResourceScript(kResourceScript);
    SetSaveFolder(SelectSaveFolder(kSaveFolderPath, "."));
    Platform::RegistryStore::SetProduct(kMaker, kProduct);
    InstallScriptModules(GetGameScriptModules());
    InstallManagers(std::make_unique<Quarnel::CAudioEngineManagers>());
    StringTable::Instance().Load(kStringsFile);
    Quarnel::SetSceneResources(m_resources.get());
}

CDemoApp::~CDemoApp()
{
    // The entities go first: they may still point at the demo's animations.
    if (m_entityManager) {
        GetManagers().DeleteEntityManager(m_entityManager);
        m_entityManager = nullptr;
    }
    Quarnel::SetSceneResources(nullptr);
    m_resources.reset();
    Quarnel::SetGUIResourceManager(nullptr);
    m_guiResources.reset();
    // The font goes before the kit shuts down with the engine.
    m_font.reset();
}

CDemoApp::CDemoResources::~CDemoResources()
{
    m_animations.clear();
    if (HGE* kit = m_app.GetKit())
        for (auto& texture : m_textures)
            kit->Texture_Free(texture.second);
}

HTEXTURE CDemoApp::CDemoResources::GetTexture(const std::string& name)
{
    auto found = m_textures.find(name);
    if (found != m_textures.end())
        return found->second;
    HGE* kit = m_app.GetKit();
    HTEXTURE texture = kit ? kit->Texture_Load(name.c_str()) : 0;
    if (texture)
        m_textures[name] = texture;
    return texture;
}

// "DemoOrbPulse" and the names that extend it: the orb texture cut into four 64x64
// frames, played back and forth.
hgeAnimation* CDemoApp::CDemoResources::GetAnimation(const std::string& name)
{
    auto found = m_animations.find(name);
    if (found != m_animations.end())
        return found->second.get();
    // Each name of the family is an animation of its own, so entities do not share a clock.
    if (name.compare(0, sizeof kDemoAnimation - 1, kDemoAnimation) != 0)
        return nullptr;
    HTEXTURE texture = GetTexture(kDemoTexture);
    if (!texture)
        return nullptr;
    auto animation = std::make_unique<hgeAnimation>(texture, 4, 6.0f, 0.0f, 0.0f, 64.0f, 64.0f);
    animation->SetMode(HGEANIM_FWD | HGEANIM_PINGPONG | HGEANIM_LOOP);
    animation->SetHotSpot(32, 32);
    return (m_animations[name] = std::move(animation)).get();
}

int CDemoApp::Run()
{
    if (!Init())
        return 1;
    m_guiResources = std::make_unique<Quarnel::CResourceManager>();
    Quarnel::SetGUIResourceManager(m_guiResources.get());
    RunHostCheckScript(); // a failing script is logged; the game goes on
    ScriptHost::Instance().DoFile(kDemoSceneScript);
    ScriptHost::Instance().DoFile(kDemoAudioScript); // music and a click through the script API
    ScriptHost::Instance().DoFile(kDemoMenuScript);  // the GUI controls, after the sounds they use
    // The console's commands exist before it calls "RegisterConsoleCommands".
    ScriptHost::Instance().DoFile(kDemoConsoleScript);
    ScriptHost::Instance().DoFile("data\\Scripts\\DemoLevel.lua"); // "StartDemoLevel" for the menu's "Play"
    AddChild(Quarnel::CConsole::Instance());                       // drawn over the scene and fed keys while shown
    m_font.reset(new hgeFont("data\\Fonts\\DemoFont.fnt"));
    Quarnel::CApplication::Run();
    return 0;
}

void CDemoApp::RunLoopFrame(Quarnel::CRunLoop* loop, float elapsed)
{
    m_frames++;
    Quarnel::CApplication::RunLoopFrame(loop, elapsed);
    if (m_frameLimit > 0 && m_frames >= m_frameLimit)
        loop->RequestStop();
}

bool CDemoApp::Update(float elapsed)
{
    if (m_hge && m_hge->Input_KeyDown(Quarnel::CConsole::kToggleKey) && Quarnel::CConsole::Exists())
        Quarnel::CConsole::Instance()->Toggle();
    return Quarnel::CApplication::Update(elapsed);
}

bool CDemoApp::Render()
{
    Quarnel::CApplication::Render();
    if (m_font)
        m_font->printf(512.0f, 700.0f, HGETEXT_CENTER, "%s", StringTable::Instance().GetString("DEMO_TITLE").c_str());
    return false;
}

bool CDemoApp::Exit()
{
    SetExit();
    return false;
}
