#include "src/DemoApp.h"

#include "Quarnel/Core/Pointer.h"
#include "Quarnel/Core/RunLoop.h"
#include "Quarnel/Core/SaveFolder.h"
#include "Quarnel/Core/Script/HostCheck.h"
#include "Quarnel/Core/Script/ScriptModules.h"
#include "src/Base/ScriptModuleTable.h"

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
    Quarnel::CPointer<Quarnel::CRunLoop> loop(new Quarnel::CRunLoop());
    loop->SetDelegate(this);
    loop->Run();
    loop->SetDelegate(nullptr);
    return 0;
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
