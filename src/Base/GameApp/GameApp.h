#pragma once
// The game application: the one process-wide engine of the game. Its constructor picks the
// logical screen, the edition (the Lua global IS_COLLECTORS_EDITION of
// "data/Scripts/Constants.lua"), the save folder, the window title, the version text and
// the resource script, and installs the game-object factory. Init loads the strings, starts
// the engine, loads the players, binds itself to the scripts ("APP", "Console",
// "MouseHolder") and calls the scripts' "InitResources" and "StartApplication". Focus,
// window-mode and message events reach the Lua functions "AppFocusLost", "AppFocusGain",
// "FullScreenChange" and "DisplayMessage" once it is initialised; closing the window writes
// "Windowed" into the settings copy, saves the players and ends the loop.
//
// It owns its named cursors (each with the animation resource of its name as its sprite
// and a system cursor drawn from the pictures embedded at build time). The scene, the GUI,
// the preloader and the scripts share the process's one texture and font cache
// (CResourceManager::Instance), which the application empties when it goes, since its
// kit's textures go with it. Main thread only.

#include "Quarnel/Core/Application.h"
#include "Quarnel/Core/Script/HandleClass.h"
#include "Quarnel/Render/ResourceManager.h"
#include "Quarnel/Scene/SceneResources.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class GameApp : public Quarnel::CApplication
{
public:
    GameApp();
    ~GameApp() override;

    bool Init() override;
    bool Update(float elapsed) override;
    bool Render() override;
    bool FocusLost() override;
    bool FocusGain() override;
    bool Exit() override;
    void DisplayMessage(const std::string& caption, const std::string& text) override;
    void FullScreenChanged() override;

    // Sets the exit flag, writes the kit's windowed state as "Windowed" and saves the players.
    void PerformExit();
    // Makes the named cursor current; nothing when it already is.
    void SetCustomCursor(const std::string& name);
    // The same at the first update after the delay has run out (a delay of 0: the next one).
    void SetCustomCursor(const std::string& name, float delay);
    float GetCurrentTime();

    bool IsCollectorsEdition() const { return m_collectorsEdition; }
    bool IsInitialised() const { return m_initialised; }
    const std::string& GetPendingCursor() const { return m_pendingCursorName; }

private:
    // The scene's textures from the process's cache, its animations from the kit's
    // resource script.
    class CSceneResources : public Quarnel::ISceneResources
    {
    public:
        explicit CSceneResources(GameApp& app) : m_app(app) {}
        HTEXTURE GetTexture(const std::string& name) override;
        hgeAnimation* GetAnimation(const std::string& name) override;
        void Clear() { m_textures.clear(); }

    private:
        GameApp& m_app;
        std::map<std::string, Quarnel::CTextureHandle> m_textures;
    };

    std::shared_ptr<Quarnel::CCursor> MakeCursor(const std::string& name);
    HCURSOR SystemCursor(const std::string& name);
    void ReleaseResources();

    std::string m_pendingCursorName;
    float m_pendingCursorDelay = 0.0f;
    bool m_initialised = false;
    std::map<std::string, std::shared_ptr<Quarnel::CCursor>> m_namedCursors;

    bool m_collectorsEdition = false;
    // System cursors made for the named cursors, freed before the kit goes.
    std::vector<HCURSOR> m_systemCursors;
    CSceneResources m_sceneResources;
};

// The running game application; null when none (or the engine is another kind).
GameApp* GetGameApp();

// Scripts hold the game application through a handle that dies with it.
template <> struct Quarnel::ScriptSupport::IsHandleClass<GameApp> : std::true_type
{
};
