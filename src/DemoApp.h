#pragma once
// The small application the run command starts until the game application exists: it
// selects the save folder, initialises the application shell, runs the start-up scripts
// (the host check, then the intro, which plays the demo's movie and starts the demo scene
// of sprite and animation entities, effectors and a composition, its music and its menu of
// GUI controls when the movie ends or on a click; until then the intro's function is called
// every frame) and the run loop until the window closes, drawing a line of text over the
// entities and the developer console over them (key 192), then shuts down, so every step
// shows in "Log.html" and "app.log". Main thread only.

#include "Quarnel/Core/Application.h"
#include "Kit/hgeAnimation.h"
#include "Quarnel/Render/ResourceManager.h"
#include "Quarnel/Scene/SceneResources.h"

#include <map>
#include <memory>
#include <string>

class hgeFont;

class CDemoApp : public Quarnel::CApplication
{
public:
    CDemoApp();
    ~CDemoApp() override;

    // Initialises and runs the loop; the process exit code (1 when start-up failed).
    int Run();
    // Ends the loop after this many frames (0: only when the window closes).
    void SetFrameLimit(int frames) { m_frameLimit = frames; }
    int GetFrames() const { return m_frames; }
    bool IsIntroRunning() const { return m_introRunning; }

    void RunLoopFrame(Quarnel::CRunLoop* loop, float elapsed) override;
    // Closing the window stops the loop, which then ends the kit's loop itself.
    bool Exit() override;
    // Key 192 toggles the developer console.
    bool Update(float elapsed) override;
    // The entities, then the demo's line of text over them.
    bool Render() override;

private:
    // Textures through the kit, and the demo's one named animation made in code, until the
    // resource scripts provide them.
    class CDemoResources : public Quarnel::ISceneResources
    {
    public:
        explicit CDemoResources(CDemoApp& app) : m_app(app) {}
        ~CDemoResources() override;
        HTEXTURE GetTexture(const std::string& name) override;
        hgeAnimation* GetAnimation(const std::string& name) override;

    private:
        CDemoApp& m_app;
        std::map<std::string, HTEXTURE> m_textures;
        std::map<std::string, std::unique_ptr<hgeAnimation>> m_animations;
    };

    int m_frameLimit = 0;
    int m_frames = 0;
    bool m_introRunning = false;
    std::unique_ptr<CDemoResources> m_resources;
    // The menu's fonts and textures, on this application's kit (the process's cache would
    // outlive it).
    std::unique_ptr<Quarnel::CResourceManager> m_guiResources;
    std::unique_ptr<hgeFont> m_font;
};
