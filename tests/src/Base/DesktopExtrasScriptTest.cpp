// The desktop extras as scripts call them, against a recording desktop service: the three
// forms of "SetSystemWallpaper" by their number of arguments, and the documents copy.
#include "Quarnel/Core/DesktopExtras.h"

#include "Platform/DesktopIntegration.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Support/CurrentFolder.h"
#include "Support/TempDir.h"
#include "src/Base/ScriptChunk.h"
#include "src/Base/ScriptModuleTable.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

// The number of screen size queries shows which form of the wallpaper call ran, and the refused
// wallpaper leaves the real desktop alone.
class CountingDesktop : public Platform::DesktopIntegration
{
public:
    bool GetScreenSize(int& w, int& h) override
    {
        ++queries;
        w = 1024;
        h = 768;
        return true;
    }
    std::string GetDocumentsFolder() override { return documents; }
    bool SetWallpaper(const std::string&, std::string*) override { return false; }

    int queries = 0;
    std::string documents;
};

TEST(DesktopExtrasScriptTest, EachFormIsReachedByItsArgumentCount)
{
    InstallScriptModules(GetGameScriptModules());
    TempDir dir;
    // Declared after the temporary folder, so it is destroyed first and the folder is no longer
    // current when it is removed.
    ScopedCurrentFolder here(dir.Path());
    dir.Write("Bonus/Poster.jpg", "poster");
    CountingDesktop desktop;
    desktop.documents = dir / "Docs";
    Platform::SetDesktopIntegration(&desktop);
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // The forms with one and four arguments each ask for the screen size once, so the count goes
    // to 1 and then 2. The form with two file names does not ask, and returns false here because
    // neither file exists. After both levels of escaping the resource name has one backslash,
    // which has to find Bonus/Poster.jpg.
    const char* chunk = "SetSystemWallpaper('Wall')\n"
                        "assert(queries() == 1)\n"
                        "SetSystemWallpaper('a', 'b', 'c', 'd')\n"
                        "assert(queries() == 2)\n"
                        "assert(SetSystemWallpaper('none1.png', 'none2.png') == false)\n"
                        "assert(queries() == 2)\n"
                        "SaveResourceIntoMyDocumetsFolder('Bonus\\\\Poster.jpg', 'Poster.jpg')\n"
                        "SetSystemScreenSaver('Saver.exe')\n";
    // A Lua C function cannot come from a capturing lambda, so the desktop travels as an upvalue.
    lua_pushlightuserdata(L, &desktop);
    lua_pushcclosure(
        L,
        [](lua_State* state) {
            auto* d = static_cast<CountingDesktop*>(lua_touserdata(state, lua_upvalueindex(1)));
            lua_pushinteger(state, d->queries);
            return 1;
        },
        1);
    lua_setglobal(L, "queries");
    EXPECT_EQ(RunScriptChunk(chunk), "");
    // The test does not create Docs, so the copy has to make it.
    EXPECT_EQ(TempDir::Read(dir / "Docs/Poster.jpg"), "poster");
    // The service is a local object, so it is unregistered before it goes.
    Platform::SetDesktopIntegration(nullptr);
}

} // namespace
