#include "src/Base/GameApp/GameAppScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "src/Base/GameApp/GameApp.h"

#include <luabind/luabind.hpp>

namespace {

void SetCustomCursor(GameApp& app, const std::string& name)
{
    app.SetCustomCursor(name);
}

void SetCustomCursorDelayed(GameApp& app, const std::string& name, float delay)
{
    app.SetCustomCursor(name, delay);
}

// Through the virtual slot, as the kit's close request does.
void Exit(GameApp& app)
{
    app.Exit();
}

// The shell's operations, through the game class: luabind knows no "CApplication".
void SetCursorMode(GameApp& app, int mode)
{
    app.SetCursorMode(mode);
}

int GetCursorMode(GameApp& app)
{
    return app.GetCursorMode();
}

bool IsFullScreen(GameApp& app)
{
    return app.IsFullScreen();
}

void OpenUrlFromFile(GameApp& app, const std::string& path)
{
    app.OpenUrlFromFile(path);
}

void Minimize(GameApp& app)
{
    app.Minimize();
}

void SetTrackMouseNotOverWindow(GameApp& app, bool track)
{
    app.SetTrackMouseNotOverWindow(track);
}

luabind::object ScriptGetGameApp()
{
    return luabind::object(ScriptHost::Instance().GetLuaState(), GameAppHandle(GetGameApp()));
}

} // namespace

Quarnel::ScriptSupport::SHandleToMake<GameApp> GameAppHandle(GameApp* app)
{
    PelfroFramework::CEngine* engine = app;
    return {[app, engine]() -> GameApp* { return engine && PelfroFramework::GetEngine() == engine ? app : nullptr; }};
}

bool RegisterGameAppScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    module(L)[class_<GameApp>("GameApp")
                  .def("SetCustomCursor", &SetCustomCursor)
                  .def("SetCustomCursor", &SetCustomCursorDelayed)
                  .def("SetCursorMode", &SetCursorMode)
                  .def("GetCursorMode", &GetCursorMode)
                  .def("GetCurrentTime", &GameApp::GetCurrentTime)
                  .def("Exit", &Exit)
                  .def("PerformExit", &GameApp::PerformExit)
                  .def("IsFullScreen", &IsFullScreen)
                  .def("OpenUrlFromFile", &OpenUrlFromFile)
                  .def("Minimize", &Minimize)
                  .def("SetTrackMouseNotOverWindow", &SetTrackMouseNotOverWindow),
              def("GetGameApp", &ScriptGetGameApp)];
    return true;
}
