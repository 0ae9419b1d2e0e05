#include "src/Base/GameApp/GameAppScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "src/Base/GameApp/GameApp.h"

#include <luabind/detail/class_registry.hpp>
#include <luabind/luabind.hpp>

#include <utility>

namespace {

// The two cursor functions have different C++ names, so each can be registered by its address
// without a cast to pick an overload.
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

// The methods of "GameApp" on a class with or without its base.
template <typename Class> Class GameAppMethods(Class&& c)
{
    return std::move(c.def("SetCustomCursor", &SetCustomCursor)
                         .def("SetCustomCursor", &SetCustomCursorDelayed)
                         .def("SetCursorMode", &SetCursorMode)
                         .def("GetCursorMode", &GetCursorMode)
                         .def("GetCurrentTime", &GameApp::GetCurrentTime)
                         .def("Exit", &Exit)
                         .def("PerformExit", &GameApp::PerformExit)
                         .def("IsFullScreen", &IsFullScreen)
                         .def("OpenUrlFromFile", &OpenUrlFromFile)
                         .def("Minimize", &Minimize)
                         .def("SetTrackMouseNotOverWindow", &SetTrackMouseNotOverWindow));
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
    // Registered after scripts have run: a script's metatable on the globals may raise.
    return ScriptHost::Instance().RunRegistration([](lua_State* L) {
        // "GetEngine" hands the engine to Lua as its dynamic class, this one: with "Engine" as
        // its base, the engine's methods and these both work on it. A host whose table lacks
        // "Engine" (a test's) gets the class without the base, which luabind cannot resolve.
        if (detail::class_registry::get_registry(L)->find_class(typeid(PelfroFramework::CEngine)))
            module(L)[GameAppMethods(class_<GameApp, PelfroFramework::CEngine>("GameApp")),
                      def("GetGameApp", &ScriptGetGameApp)];
        else
            module(L)[GameAppMethods(class_<GameApp>("GameApp")), def("GetGameApp", &ScriptGetGameApp)];
    });
}
