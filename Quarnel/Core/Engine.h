#pragma once
// The root object of the running program: the one kit instance, the managers everything
// reaches through it, the file names, window title, logical screen size, frame rate,
// clear colour, time scale and this frame's mouse position. Exactly one exists; its
// constructor makes it the process-wide engine (GetEngine). Derived classes fill the
// fields before Startup, which brings the platform up in a fixed order and writes every
// step to the kit log ("app.log") and the game log ("Log.html"); the destructor takes it
// down again, logging each step. Main thread only; the kit callbacks run inside the kit's
// loop on the main thread.

#include "Kit/HGE.h"
#include "Quarnel/Core/EngineManagers.h"

#include <memory>
#include <string>

class hgeResourceManager;
class CEntityManager;
class CAudioManager;

namespace PelfroFramework {

class CEngine
{
public:
    typedef HGE* (*KitFactory)(int version);

    // Obtains a kit reference through the kit factory and becomes the process-wide engine.
    CEngine();
    virtual ~CEngine();
    CEngine(const CEngine&) = delete;
    CEngine& operator=(const CEngine&) = delete;

    // Where engines made from now on take their kit; null restores hgeCreate. Tests give
    // a fake kit this way.
    static void SetKitFactory(KitFactory factory);

    // How the managers of the layers above are made, driven and deleted; installed before
    // Startup by the application (or a test) from the highest layer it links. Null
    // restores the bare default.
    void InstallManagers(std::unique_ptr<CEngineManagers> managers);
    CEngineManagers& GetManagers() const { return *m_managers; }

    // Logs, settings copy, kit states and kit start; false when the kit cannot start.
    bool Startup();
    // The per-frame update; returns the exit flag.
    bool OnFrame();
    // The per-frame drawing; returns false.
    bool OnRender();

    virtual bool Update(float elapsed);
    virtual bool Render();
    virtual bool GfxRestore();
    virtual bool FocusLost();
    virtual bool FocusGain();
    // Asked when the user closes the window; true lets the kit close it.
    virtual bool Exit();

    HGE* GetKit() const { return m_hge; }
    std::string GetSaveFolder() const { return m_saveFolder; }
    // A folder ending with a path separator; every written file goes there.
    void SetSaveFolder(const std::string& folder) { m_saveFolder = folder; }

    const std::string& GetIniFileName() const { return m_iniFileName; }
    void SetIniFileName(const std::string& name) { m_iniFileName = name; }
    const std::string& GetKitLogFileName() const { return m_kitLogFileName; }
    const std::string& GetResourceScript() const { return m_resourceScript; }
    void SetResourceScript(const std::string& script) { m_resourceScript = script; }
    void SetResourcePack(const std::string& name, const std::string& password)
    {
        m_resourcePackName = name;
        m_resourcePackPassword = password;
    }
    const std::string& GetCursor() const { return m_cursorSpriteName; }
    void SetCursor(const std::string& name) { m_cursorSpriteName = name; }
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    const std::string& GetVersion() const { return m_version; }
    void SetVersion(const std::string& version) { m_version = version; }
    void SetIconId(uint32_t id) { m_iconId = id; }

    bool IsExit() const { return m_exit; }
    void SetExit() { m_exit = true; }
    bool GetDrawSpriteCursor() const { return m_drawSpriteCursor; }
    void SetDrawSpriteCursor(bool draw) { m_drawSpriteCursor = draw; }

    float GetFrameRate() const { return m_frameRate; }
    void SetFrameRate(float rate) { m_frameRate = rate; }
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    void SetSize(float width, float height)
    {
        m_width = width;
        m_height = height;
    }
    float GetMouseX() const { return m_mouseX; }
    float GetMouseY() const { return m_mouseY; }
    // The mouse holder moves the engine's idea of the pointer when a script moves it.
    void SetMousePosition(float x, float y)
    {
        m_mouseX = x;
        m_mouseY = y;
    }
    float GetTimeScale() const { return m_timeScale; }
    DWORD GetClearColor() const { return m_clearColor; }
    void SetClearColor(DWORD color) { m_clearColor = color; }

    hgeResourceManager* GetResourceManager() const { return m_resourceManager; }
    CEntityManager* GetEntityManager() const { return m_entityManager; }
    CAudioManager* GetAudioManager() const { return m_audioManager; }

protected:
    uint32_t m_iconId = 0;
    std::string m_iniFileName = "app.ini";
    std::string m_kitLogFileName = "app.log";
    std::string m_resourceScript;
    std::string m_resourcePackName;
    std::string m_resourcePackPassword;
    std::string m_cursorSpriteName = "Cursor";
    std::string m_title = "Tandril Application";
    std::string m_version;
    std::string m_saveFolder;
    bool m_exit = false;
    bool m_drawSpriteCursor = true;
    HGE* m_hge = nullptr;
    float m_frameRate = 300.0f;
    float m_width = 800.0f;
    float m_height = 600.0f;
    float m_mouseX = 0.0f, m_mouseY = 0.0f;
    float m_timeScale = 1.0f;
    DWORD m_clearColor = 0xFF000000;
    hgeResourceManager* m_resourceManager = nullptr;
    CEntityManager* m_entityManager = nullptr;
    CAudioManager* m_audioManager = nullptr;

private:
    void KitLog(const std::string& line);

    std::unique_ptr<CEngineManagers> m_managers;
};

// The process-wide engine: set by the engine's constructor and never cleared.
CEngine* GetEngine();

// The engine's kit; null without an engine or before its start-up.
inline HGE* GetEngineKit()
{
    CEngine* engine = GetEngine();
    return engine ? engine->GetKit() : nullptr;
}

} // namespace PelfroFramework
