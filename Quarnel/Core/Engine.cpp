/*
 * Runs the game on top of the HGE kit: it creates the kit, configures and starts it, passes the
 * kit's callbacks on to virtual methods and takes everything down again. The constructor publishes
 * the engine in a process-wide pointer, through which the plain callback functions reach it.
 * Startup has to succeed before frames run; OnFrame then advances the managers and the game, and
 * OnRender draws them inside one scene. Managers must be installed before Startup, because the
 * object that creates the entity and audio managers is also asked to drive and delete them.
 */
#include "Quarnel/Core/Engine.h"

#include "Kit/DataFault.h"
#include "Kit/hgeResourceManager.h"
#include "Kit/hgeSprite.h"
#include "Platform/FileRead.h"
#include "Platform/MessageService.h"
#include "Platform/RegistryStore.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/SaveFolder.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace PelfroFramework {

namespace {

// Not owning: the constructor sets it, and the destructor clears it only if it still points to the
// engine being destroyed.
CEngine* g_engine = nullptr;
CEngine::KitFactory g_kitFactory = nullptr;

bool FrameCallback()
{
    // With no engine the answer is true, which ends the kit's loop instead of letting it spin with
    // nothing to run.
    return g_engine ? g_engine->OnFrame() : true;
}

bool RenderCallback()
{
    return g_engine ? g_engine->OnRender() : false;
}

bool GfxRestoreCallback()
{
    return g_engine ? g_engine->GfxRestore() : false;
}

bool FocusLostCallback()
{
    return g_engine ? g_engine->FocusLost() : false;
}

bool FocusGainCallback()
{
    return g_engine ? g_engine->FocusGain() : false;
}

bool ExitCallback()
{
    return g_engine ? g_engine->Exit() : true;
}

bool ExecutablePath(std::string& path, int& error)
{
    char buffer[4096];
    // readlink writes no terminating zero, so the returned length, at most 4095 here, decides
    // where the string ends.
    ssize_t size = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (size <= 0) {
        error = errno;
        return false;
    }
    path.assign(buffer, static_cast<size_t>(size));
    return true;
}

} // namespace

CEngine* GetEngine()
{
    return g_engine;
}

void CEngine::SetKitFactory(KitFactory factory)
{
    g_kitFactory = factory;
}

void CEngine::InstallManagers(std::unique_ptr<CEngineManagers> managers)
{
    // Null puts the plain CEngineManagers back, so m_managers can be used elsewhere without a
    // check.
    m_managers = managers ? std::move(managers) : std::make_unique<CEngineManagers>();
}

CEngine::CEngine() : m_managers(new CEngineManagers())
{
    // A factory has to be set before the engine is constructed to have any effect. The result may
    // be null; Startup reports that and fails.
    m_hge = (g_kitFactory ? g_kitFactory : &hgeCreate)(HGE_VERSION);
    g_engine = this;
    // The folder is asked for through g_engine at the time of the call, so the lambda holds no
    // pointer to an engine that may be gone.
    CGameLog::Instance().SetSaveFolderSource([] { return g_engine ? g_engine->GetSaveFolder() : std::string(); });
    // The kit writes data faults to app.log only; the authors look in the game log.
    DataFault::SetSink([](const std::string& text) { CGameLog::Warning("{}", {text}); });
}

// Also runs after a failed Startup, when some or all managers were not made, so each pointer is
// tested first.
CEngine::~CEngine()
{
    // The managers are destroyed in the order entities, audio, resources, kit.
    if (m_entityManager) {
        m_managers->DeleteEntityManager(m_entityManager);
        m_entityManager = nullptr;
    }
    // Read after the deletion, so the logged number is what is still counted as alive at this
    // point.
    std::string entities = std::to_string(m_managers->LiveEntityCount());
    KitLog("----HINT: EntityManager is destroyed (" + entities + ").");
    CGameLog::Info("EntityManager is destroyed: " + entities);

    if (m_audioManager) {
        m_managers->DeleteAudioManager(m_audioManager);
        m_audioManager = nullptr;
    }
    std::string tracks = std::to_string(m_managers->LiveTrackCount());
    KitLog("----HINT: AudioManager is destroyed (" + tracks + ").");
    CGameLog::Info("AudioManager is destroyed: " + tracks);

    if (m_resourceManager) {
        m_resourceManager->Purge();
        delete m_resourceManager; // releases its own kit reference
        m_resourceManager = nullptr;
        KitLog("----HINT: ResourceManager is destroyed.");
        CGameLog::Info("ResourceManager is destroyed.");
    }

    if (m_hge) {
        // Shutting down leaves the kit object itself in place, so the log line below can still go
        // through it. Release has to come last, and the null that follows turns any later KitLog
        // into a no-op.
        m_hge->System_Shutdown();
        KitLog("----HINT: HGE is destroyed.");
    }
    CGameLog::Info("HGE is destroyed.");
    if (m_hge) {
        m_hge->Release();
        m_hge = nullptr;
    }
    // Nothing may reach a destroyed engine through the process-wide pointer.
    if (g_engine == this)
        g_engine = nullptr;
}

void CEngine::KitLog(const std::string& line)
{
    // The line is passed as an argument, not as the format, so a percent sign in a path or message
    // is printed as it stands.
    if (m_hge)
        m_hge->System_Log("%s", line.c_str());
}

bool CEngine::Startup()
{
    // The device is opened here rather than by the manager, so the warning below comes
    // before anything else; without one the game runs silent.
    m_audioManager = m_managers->CreateAudioManager(); // owned; deleted by the destructor after the entities
    if (m_audioManager && !m_managers->HasAudioDevice(m_audioManager))
        Platform::ShowMessage({"Warning", "Sound Card not detected. The game will continue without audio.",
                               Platform::EMessageIcon::None, nullptr});

    CGameLog& log = CGameLog::Instance();
    // Folder and name are joined as they are, so m_saveFolder must end in a slash: "save/" gives
    // "save/Log.html", and an empty folder gives "Log.html" in the current one.
    log.SetPath(m_saveFolder + "Log.html");
    std::string logError;
    // Without a page the run has no game log: said where it can still be read.
    std::string noLog;
    if (!log.WriteSessionHeader(&logError)) {
        noLog = "The game log " + log.GetPath() + " cannot be written (" + logError + "): this run has no game log.";
        std::fprintf(stderr, "%s\n", noLog.c_str());
    }

    std::string exePath;
    int error = 0;
    if (ExecutablePath(exePath, error))
        CGameLog::Info("Executable file path: {}", {exePath});
    else
        CGameLog::Info("Error GetModuleFileName(). GetLastError() returns " + std::to_string(error));

    // Tested only after the game log is set up, so that the failure can be written there.
    if (!m_hge) {
        CGameLog::Error("Error HGE creating.");
        return false;
    }

    m_hge->System_SetState(HGE_FRAMEFUNC, &FrameCallback);
    m_hge->System_SetState(HGE_RENDERFUNC, &RenderCallback);
    m_hge->System_SetState(HGE_GFXRESTOREFUNC, &GfxRestoreCallback);
    m_hge->System_SetState(HGE_FOCUSLOSTFUNC, &FocusLostCallback);
    m_hge->System_SetState(HGE_FOCUSGAINFUNC, &FocusGainCallback);
    m_hge->System_SetState(HGE_EXITFUNC, &ExitCallback);

    std::string settingsPath = m_saveFolder + m_iniFileName;
    std::string kitLogPath = m_saveFolder + m_kitLogFileName;
    // Has to come before the Ini_Get calls below, which read their values from settingsPath.
    CopyFileIfAbsent(m_iniFileName, settingsPath);

    m_hge->System_SetState(HGE_INIFILE, settingsPath.c_str());
    m_hge->System_SetState(HGE_LOGFILE, kitLogPath.c_str());
    // Held back until here, because the kit's log only got its path on the line before.
    if (!noLog.empty())
        KitLog("-WARNING: " + noLog);
    // Files the start reads that cannot be read are read as absent: the run starts afresh.
    std::string unreadable;
    if (Platform::IsUnreadableFile(settingsPath, &unreadable))
        CGameLog::Warning("The settings file {} cannot be read ({}): the default settings are used.",
                          {settingsPath, unreadable});
    const std::string& registry = Platform::RegistryStore::Instance().GetPath();
    if (!registry.empty() && Platform::IsUnreadableFile(registry, &unreadable))
        CGameLog::Warning("The registry store {} cannot be read ({}): it is taken as empty.", {registry, unreadable});

    CGameLog::Info("Production name: {} ( version: {} )", {m_title, m_version});
    m_hge->System_Log("Production name: %s ( version: %s )", m_title.c_str(), m_version.c_str());

    // A numeric resource id in its text form; no icon id means the kit's own icon.
    std::string icon = "#" + std::to_string(m_iconId);
    // For example, id 101 is passed as "#101", while id 0 passes null.
    m_hge->System_SetState(HGE_ICON, m_iconId ? icon.c_str() : nullptr);
    m_hge->System_SetState(HGE_TITLE, m_title.c_str());
    m_hge->System_SetState(HGE_SCREENWIDTH, static_cast<int>(m_width));
    m_hge->System_SetState(HGE_SCREENHEIGHT, static_cast<int>(m_height));

    // A missing Windowed entry reads as 0, and 0 != 0 is false, so the game starts in full screen.
    // A missing SysCursor also reads as 0, and 0 == 0 is true, so the next line hides the system
    // mouse.
    m_hge->System_SetState(HGE_WINDOWED, m_hge->Ini_GetInt("SYSTEM", "Windowed", 0) != 0);
    m_hge->System_SetState(HGE_HIDEMOUSE, m_hge->Ini_GetInt("SYSTEM", "SysCursor", 0) == 0);
    m_hge->System_SetState(HGE_FPS, static_cast<int>(m_frameRate));
    m_hge->System_SetState(HGE_SHOWSPLASH, false);
    // The kit's own sound stays off, as audio goes through the audio manager made at the top.
    m_hge->System_SetState(HGE_USESOUND, false);

    // On failure nothing is undone here: the audio manager and the kit stay in their members, and
    // the destructor frees them.
    if (!m_hge->System_Initiate()) {
        KitLog("ERORR: Error HGE creating.");
        CGameLog::Error("Error HGE creating.");
        return false;
    }
    KitLog("----HINT: HGE is created.");
    CGameLog::Info("HGE is created.");

    // The manager has existed since the first lines of Startup, but its volumes come from the
    // settings file, which the kit can read only once HGE_INIFILE is set.
    if (m_audioManager) {
        KitLog("----HINT: AudioManager is created.");
        CGameLog::Info("AudioManager is created.");
        if (m_managers->HasAudioDevice(m_audioManager)) {
            float sound = m_hge->Ini_GetFloat("SYSTEM", "SoundVolume", 1.0f);
            m_managers->SetAudioVolumes(m_audioManager, sound, m_hge->Ini_GetFloat("SYSTEM", "MusicVolume", 0.8f));
            KitLog("----HINT: Audio device is created.");
            CGameLog::Info("Audio device is created.");
        } else {
            KitLog("-WARNING: Audio device is NOT created.");
            CGameLog::Warning("Audio device is NOT created.");
        }
    }

    // Attached before the resource script is opened, since the kit also looks for files in
    // attached packs. An empty name skips this step, but a named pack that cannot be attached ends
    // the start-up.
    if (!m_resourcePackName.empty() &&
        !m_hge->Resource_AttachPack(m_resourcePackName.c_str(), m_resourcePackPassword.c_str())) {
        KitLog("ERORR: Error ResPack attaching.");
        CGameLog::Error("Error ResPack attaching.");
        return false;
    }

    if (!m_resourceScript.empty()) {
        m_resourceManager = new hgeResourceManager(m_resourceScript.c_str()); // deleted by the destructor
        KitLog("----HINT: ResourceManager is created. Resource file: " + m_resourceScript);
        CGameLog::Info("ResourceManager is created. Resource file: {}", {m_resourceScript});
        // Start-up goes on either way.
        if (m_resourceManager->Precache(1)) {
            KitLog("----HINT: Init resource group is loaded.");
            CGameLog::Info("Init resource group is loaded.");
        } else {
            KitLog("-WARNING: Init resource group is NOT loaded.");
            CGameLog::Warning("Init resource group is NOT loaded.");
        }
    } else {
        KitLog("-WARNING: Resource file is not used.");
        CGameLog::Warning("Resource file is not used.");
    }

    m_entityManager = m_managers->CreateEntityManager(); // owned; deleted first by the destructor
    KitLog("----HINT: EntityManager is created.");
    CGameLog::Info("EntityManager is created.");
    return true;
}

bool CEngine::OnFrame()
{
    // The managers and the game all get the scaled time: a 0.02 second frame at scale 0.5 advances
    // them by 0.01, and scale 0 freezes them.
    float elapsed = m_hge->Timer_GetDelta() * m_timeScale;
    // Read before the updates, so they see this frame's position; OnRender draws the cursor sprite
    // at the same one.
    m_hge->Input_GetMousePos(&m_mouseX, &m_mouseY);
    if (m_entityManager)
        m_managers->UpdateEntities(m_entityManager, elapsed);
    if (m_audioManager)
        m_managers->UpdateAudio(m_audioManager, elapsed);
    Update(elapsed);
    // This decides whether the loop goes on: true ends it. The value Update returns is not used.
    return m_exit;
}

bool CEngine::OnRender()
{
    m_hge->Gfx_BeginScene();
    m_hge->Gfx_Clear(m_clearColor);
    if (m_entityManager)
        m_managers->RenderEntities(m_entityManager);
    // Comes after the entities and before the cursor, so the game draws over the entities and the
    // cursor over both.
    Render();
    // The cursor sprite comes from the resource manager; without one nothing is drawn.
    if (m_resourceManager && m_drawSpriteCursor && m_hge->System_GetState(HGE_HIDEMOUSE) &&
        m_hge->Input_IsMouseOver()) {
        // Looked up by name on each frame, so a changed name shows at the next one; a name without
        // a sprite draws nothing.
        if (hgeSprite* cursor = m_resourceManager->GetSprite(m_cursorSpriteName.c_str()))
            cursor->Render(m_mouseX, m_mouseY);
    }
    m_hge->Gfx_EndScene();
    return false;
}

bool CEngine::Update(float)
{
    return false;
}

bool CEngine::Render()
{
    return false;
}

bool CEngine::GfxRestore()
{
    return false;
}

bool CEngine::FocusLost()
{
    return false;
}

bool CEngine::FocusGain()
{
    return false;
}

bool CEngine::Exit()
{
    // True lets the kit close the program; an override that returns false keeps it running.
    return true;
}

} // namespace PelfroFramework
