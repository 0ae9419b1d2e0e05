#include "src/Base/GameApp/GameApp.h"

#include "Kit/hgeAnimation.h"
#include "Kit/hgeResourceManager.h"
#include "Platform/RegistryStore.h"
#include "Quarnel/Audio/AudioEngineManagers.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/SaveFolder.h"
#include "Quarnel/Core/Singleton.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/Script/ScriptModules.h"
#include "Quarnel/GUI/Console.h"
#include "Quarnel/Saving/StringTable.h"
#include "Quarnel/Scene/EntityHandle.h"
#include "Quarnel/Scene/MouseHolder.h"
#include "src/Base/Factory/Factory.h"
#include "src/Base/GameApp/GameAppScript.h"
#include "src/Base/GameManager/GameManager.h"
#include "src/Base/ScriptModuleTable.h"

#include <CursorImages.h>

#include <SDL.h>
#include <luabind/luabind.hpp>
#include <lua.hpp>

namespace {

const char kConstantsScript[] = "data/Scripts/Constants.lua";
const char kCollectorsFolder[] = "Tandril Game Studios\\Dunmirth - Hollowmere\\CE";
const char kStandardFolder[] = "Tandril Game Studios\\Dunmirth - Hollowmere\\SE";
const char kMaker[] = "Tandril Game Studios";
const char kProduct[] = "Dunmirth - Hollowmere";
// SDL takes window titles in UTF-8.
const char kCollectorsTitle[] = "Dunmirth: Kelvarn Sb\xC4\x9Bratelsk\xC3\xA9 edice";
const char kStandardTitle[] = "Dunmirth: Kelvarn";
const char kStringsFile[] = "data\\Text\\Strings.txt";
const char kResourceScript[] = "data\\Resource\\main.res";
const char kUsersFile[] = "data\\users.xml";
const char kDefaultCursor[] = "CursorDefault";
const char kFocusLabel[] = "src\\Base\\GameApp.cpp GameApp::FocusLost: ";
const int kIconId = 101;

// The build date of the version text, set once for the whole process.
const std::string& BuildDate()
{
    static const std::string date = "12Apr2011";
    return date;
}

bool ReadCollectorsEdition()
{
    // Read as a script reads it, through the host: a script's metatable on the globals may raise.
    luabind::object value = ScriptHost::Instance().GetGlobal("IS_COLLECTORS_EDITION");
    // Lua truth: nil and false are false, 0 is true.
    const int type = luabind::type(value);
    return type != LUA_TNIL && !(type == LUA_TBOOLEAN && !luabind::object_cast<bool>(value));
}

} // namespace

GameApp* GetGameApp()
{
    // Null when there is no engine yet or it is of another type, so callers have to test the
    // result.
    return dynamic_cast<GameApp*>(PelfroFramework::GetEngine());
}

GameApp::GameApp() : m_sceneResources(*this)
{
    SetSize(1024.0f, 768.0f);
    Platform::RegistryStore::SetProduct(kMaker, kProduct);
    InstallScriptModules(GetGameScriptModules());
    InstallManagers(std::make_unique<Quarnel::CAudioEngineManagers>());
    // The first script access: the host is made and every module registered.
    ScriptHost::Instance().SetGlobal("SCR_W", GetWidth());
    ScriptHost::Instance().SetGlobal("SCR_H", GetHeight());
    // Runs after SCR_W and SCR_H are set, so the script can use them, and before the edition is
    // read.
    ScriptHost::Instance().DoFile(kConstantsScript);
    m_collectorsEdition = ReadCollectorsEdition();
    SetSaveFolder(SelectSaveFolder(m_collectorsEdition ? kCollectorsFolder : kStandardFolder, "."));
    SetTitle(m_collectorsEdition ? kCollectorsTitle : kStandardTitle);
    SetVersion("build " + BuildDate());
    SetIconId(kIconId);
    SetResourceScript(kResourceScript);
    SetFactory(std::make_shared<Quarnel::CFactory>());
}

GameApp::~GameApp()
{
    // A manager that was never made has no screens; making it here would run its script.
    if (Quarnel::CSingleton<CGameManager>::Exists())
        CGameManager::Instance()->DetachScreens();
    // The preloader's worker loads into the cache that goes below: it stops first.
    GetManagers().StopResourcePreloader();
    // The entities go before the textures and animations they draw with.
    if (m_entityManager) {
        GetManagers().DeleteEntityManager(m_entityManager);
        m_entityManager = nullptr;
    }
    ReleaseResources();
    m_pendingCursorName.clear();
}

void GameApp::ReleaseResources()
{
    if (HGE* kit = GetKit())
        kit->System_SetCursor(ArrowCursor());
    SetCurrentCursor(nullptr);
    m_namedCursors.clear();
    for (HCURSOR cursor : m_systemCursors)
        SDL_FreeCursor(cursor);
    m_systemCursors.clear();
    Quarnel::SetSceneResources(nullptr);
    m_sceneResources.Clear();
    // The cache's textures and fonts die with this kit: a later application in the same
    // process starts from an empty cache, not from textures the kit no longer has.
    if (m_initialised)
        Quarnel::CResourceManager::Instance()->Clear();
}

bool GameApp::Init()
{
    StringTable::Instance().Load(kStringsFile);
    if (!Quarnel::CApplication::Init())
        return false;
    // An application before this one in the process cleared the cache with its kit.
    Quarnel::CResourceManager::Instance()->RestoreSystemFont();
    Quarnel::SetSceneResources(&m_sceneResources);
    SetCursorMode(Quarnel::kCursorSprite);
    // The manager is made here: it sets "GM" and runs "data/Scripts/GameInit.lua".
    CGameManager* manager = CGameManager::Instance();
    manager->SetUsersFile(kUsersFile);
    manager->LoadPlayers();
    m_initialised = true;
    RegisterGameAppScriptApi();
    ScriptHost::Instance().SetGlobal("APP", GameAppHandle(this));
    // Sets "Console" and calls "RegisterConsoleCommands"; drawn over the scene while shown.
    Quarnel::CConsole* console = Quarnel::CConsole::Instance();
    if (!console->GetParentElement())
        AddChild(console);
    ScriptHost::Instance().SetGlobal("MouseHolder", Quarnel::GetMouseHolder());
    ScriptHost::Instance().CallFunction("InitResources");
    m_hge->System_SetState(HGE_DONTSUSPEND, true);
    m_hge->System_SetState(HGE_TEXTURECLAMP, false);
    SetDrawSpriteCursor(false);
    SetCustomCursor(kDefaultCursor);
    ScriptHost::Instance().CallFunction("StartApplication");
    return true;
}

bool GameApp::Update(float elapsed)
{
    if (m_hge && m_hge->Input_KeyDown(Quarnel::CConsole::kToggleKey))
        Quarnel::CConsole::Instance()->Toggle();
    // An empty name means that no change is waiting. With a delay of 0.5 and updates of 0.25 the
    // cursor changes on the second update.
    if (!m_pendingCursorName.empty()) {
        m_pendingCursorDelay -= elapsed;
        if (m_pendingCursorDelay <= 0.0f) {
            m_pendingCursorDelay = 0.0f;
            // Copied before the member is cleared, because SetCustomCursor takes a reference and
            // would otherwise see an empty name.
            std::string name = m_pendingCursorName;
            m_pendingCursorName.clear();
            SetCustomCursor(name);
        }
    }
    // The global timer moves before the base update, so callbacks it fires now take effect ahead
    // of the scene's update in the same frame.
    Quarnel::Timer& timer = CGameManager::Instance()->GetGlobalTimer();
    if (!timer.IsPaused())
        timer.Update(elapsed);
    return Quarnel::CApplication::Update(elapsed);
}

bool GameApp::Render()
{
    Quarnel::CApplication::Render();
    return false;
}

bool GameApp::FocusLost()
{
    Quarnel::CApplication::FocusLost();
    if (m_initialised) {
        ScriptHost::Instance().CallFunction("AppFocusLost");
        // Holds off suspension until the timer entry below lifts it. The timer only advances in
        // Update, so frames have to keep coming for that.
        SetDontSuspend(true);
        // Reaches the application through the engine pointer: the global timer outlives it.
        CGameManager::Instance()->GetGlobalTimer().Add(
            [] {
                if (GameApp* app = GetGameApp())
                    app->SetDontSuspend(false);
            },
            1.0f, kFocusLabel, false, 0.0f, -1.0f, false);
    }
    return false;
}

bool GameApp::FocusGain()
{
    Quarnel::CApplication::FocusGain();
    if (m_initialised)
        ScriptHost::Instance().CallFunction("AppFocusGain");
    return false;
}

bool GameApp::Exit()
{
    PerformExit();
    // The kit does not close the window itself: the loop ends at the next frame.
    return false;
}

void GameApp::PerformExit()
{
    SetExit();
    if (m_hge)
        m_hge->Ini_SetInt("SYSTEM", "Windowed", m_hge->System_GetState(HGE_WINDOWED) ? 1 : 0);
    CGameManager::Instance()->SavePlayers();
    // The game must not end with the players still on their way to disk.
    CGameManager::Instance()->FinishSaving();
}

// The script's message box exists only once Init has got far enough; an earlier message, such as a
// start-up failure, goes to the base class.
void GameApp::DisplayMessage(const std::string& caption, const std::string& text)
{
    if (m_initialised)
        ScriptHost::Instance().ScriptCall<void>("DisplayMessage", caption, text);
    else
        Quarnel::CApplication::DisplayMessage(caption, text);
}

void GameApp::FullScreenChanged()
{
    if (!m_initialised)
        return;
    ScriptHost::Instance().CallFunction("FullScreenChange");
    // There may be no current player, and then the new mode is not recorded in any preferences.
    if (Quarnel::SPlayer* player = CGameManager::Instance()->GetCurrPlayer())
        player->preferences.fullscreen = IsFullScreen();
}

void GameApp::SetCustomCursor(const std::string& name)
{
    std::shared_ptr<Quarnel::CCursor> current = GetCurrentCursor();
    // Asking for the cursor already shown changes nothing, so its animation is not disturbed. A
    // delayed change that is still waiting stays so and applies later.
    if (current && current->m_name == name)
        return;
    // Creates an empty entry for a new name, which is then filled. A cursor without an animation
    // is kept too, so the name is not looked up again until ReleaseResources empties the map.
    std::shared_ptr<Quarnel::CCursor>& cursor = m_namedCursors[name];
    if (!cursor)
        cursor = MakeCursor(name);
    SetCurrentCursor(cursor);
}

void GameApp::SetCustomCursor(const std::string& name, float delay)
{
    // Only one change can wait: a second call replaces the first, and an empty name cancels it.
    // Even a zero delay waits for the next Update.
    m_pendingCursorName = name;
    m_pendingCursorDelay = delay;
}

float GameApp::GetCurrentTime()
{
    return m_hge ? m_hge->Timer_GetTime() : 0.0f;
}

std::shared_ptr<Quarnel::CCursor> GameApp::MakeCursor(const std::string& name)
{
    auto cursor = std::make_shared<Quarnel::CCursor>();
    cursor->m_name = name;
    if (hgeResourceManager* resources = GetResourceManager())
        cursor->m_sprite = resources->GetAnimation(name.c_str());
    if (cursor->m_sprite)
        cursor->m_sprite->Play();
    cursor->m_smallSprite = false;
    cursor->m_cursor = SystemCursor(name);
    return cursor;
}

// "CursorDefault" and names without a picture are the arrow (null); "CursorActive" is the
// system's hand; the others are made from the pictures embedded at build time.
HCURSOR GameApp::SystemCursor(const std::string& name)
{
    // SDL cannot make cursors before its video part is started, so null is returned then as well.
    if (name == kDefaultCursor || !SDL_WasInit(SDL_INIT_VIDEO))
        return nullptr;
    SDL_Cursor* cursor = nullptr;
    if (name == "CursorActive") {
        cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    } else {
        for (const CursorImages::SImage& image : CursorImages::kImages) {
            if (name != image.name)
                continue;
            // SDL reads the pixels only while it makes the cursor.
            SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(const_cast<uint32_t*>(image.argb), 32, 32, 32, 32 * 4,
                                                            0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
            // The masks read each pixel as 0xAARRGGBB. If the surface or the cursor cannot be
            // made, the result stays null, which means the arrow.
            if (surface) {
                cursor = SDL_CreateColorCursor(surface, image.hotX, image.hotY);
                SDL_FreeSurface(surface);
            }
            break;
        }
    }
    // Records ownership: CCursor holds just the handle, and ReleaseResources frees the cursors
    // listed here.
    if (cursor)
        m_systemCursors.push_back(cursor);
    return cursor;
}

HTEXTURE GameApp::CSceneResources::GetTexture(const std::string& name)
{
    auto found = m_textures.find(name);
    if (found != m_textures.end())
        return found->second.Get();
    Quarnel::CTextureHandle handle = Quarnel::CResourceManager::Instance()->GetTexture(name, false);
    HTEXTURE texture = handle.Get();
    // A name that cannot be loaded is asked again next time, as the scene expects.
    if (texture)
        m_textures.emplace(name, handle);
    return texture;
}

hgeAnimation* GameApp::CSceneResources::GetAnimation(const std::string& name)
{
    // Looked up anew on each call, unlike textures, and null without a resource manager.
    hgeResourceManager* resources = m_app.GetResourceManager();
    return resources ? resources->GetAnimation(name.c_str()) : nullptr;
}
