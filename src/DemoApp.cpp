#include "src/DemoApp.h"

#include "Quarnel/Core/Pointer.h"
#include "Quarnel/Core/RunLoop.h"
#include "Quarnel/Core/SaveFolder.h"
#include "Quarnel/Core/Script/HostCheck.h"
#include "Quarnel/Core/Script/ScriptModules.h"
#include "src/Base/ScriptModuleTable.h"

#include "Kit/hgeFont.h"
#include "Kit/hgeSprite.h"

#include <cmath>

namespace {

const char kSaveFolderPath[] = "Tandril Game Studios\\Dunmirth - Hollowmere\\SE";

} // namespace

CDemoApp::CDemoApp()
{
    SetSize(1024, 768);
    SetFrameRate(60);
    SetSaveFolder(SelectSaveFolder(kSaveFolderPath, "."));
    InstallScriptModules(GetGameScriptModules());
}

int CDemoApp::Run()
{
    if (!Startup())
        return 1;
    RunHostCheckScript(); // a failing script is logged; the game goes on
    LoadDemoMedia();
    Quarnel::CPointer<Quarnel::CRunLoop> loop(new Quarnel::CRunLoop());
    loop->SetDelegate(this);
    loop->Run();
    loop->SetDelegate(nullptr);
    return 0;
}

CDemoApp::~CDemoApp()
{
    // The sprite and font go before the kit shuts down with the engine.
    m_sprite.reset();
    m_font.reset();
    if (m_spriteTexture && GetKit())
        GetKit()->Texture_Free(m_spriteTexture);
}

void CDemoApp::LoadDemoMedia()
{
    m_spriteTexture = GetKit()->Texture_Load("data\\Textures\\DemoSprite.png");
    if (m_spriteTexture) {
        float w = float(GetKit()->Texture_GetWidth(m_spriteTexture, true));
        float h = float(GetKit()->Texture_GetHeight(m_spriteTexture, true));
        m_sprite.reset(new hgeSprite(m_spriteTexture, 0, 0, w, h));
        m_sprite->SetHotSpot(w * 0.5f, h * 0.5f);
    }
    m_font.reset(new hgeFont("data\\Fonts\\DemoFont.fnt"));
}

bool CDemoApp::Render()
{
    if (m_sprite) {
        m_angle += 0.01f;
        m_sprite->RenderEx(512.0f, 330.0f, m_angle, 1.0f + 0.1f * std::sin(m_angle * 3.0f));
    }
    if (m_font)
        m_font->printf(512.0f, 600.0f, HGETEXT_CENTER, "%s", "Quarnel engine demo");
    return false;
}

void CDemoApp::RunLoopFrame(Quarnel::CRunLoop* loop, float)
{
    m_frames++;
    if (OnFrame() || (m_frameLimit > 0 && m_frames >= m_frameLimit))
        loop->RequestStop();
}

bool CDemoApp::Exit()
{
    SetExit();
    return false;
}
