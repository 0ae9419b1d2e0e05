// The script-API fuzzer's driver (fuzz/ScriptApiDriver.lua) takes its names from the game's
// registration table: every class and function the table declares is in its vocabulary and
// is called when the driver sweeps it, in a started game on the recording kit.
#include "src/Base/GameApp/GameApp.h"

#include "Quarnel/Core/FakeKit.h"

#include "Platform/MessageService.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/Script/ScriptModules.h"
#include "src/Base/ScriptModuleTable.h"

#include "Support/CurrentFolder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <luabind/class_info.hpp>
#include <luabind/luabind.hpp>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Slurps the driver through one stringstream. When the file can't be opened nothing is inserted
// and the result is an empty string, which the test turns into its "not found" failure.
std::string DriverSource()
{
    std::ifstream in(QUARNEL_SOURCE_DIR "/fuzz/ScriptApiDriver.lua");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Flattens the table in registration order, keeping duplicates. A module's classes list also holds
// free function names such as PlaySound, so the test accepts a name of either kind.
std::vector<std::string> TableNames()
{
    std::vector<std::string> names;
    for (const SScriptModule& module : GetGameScriptModules())
        for (const std::string& name : module.classes)
            names.push_back(name);
    return names;
}

class ScriptApiFuzzVocabularyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before anything else asks for the script host, because installing modules has
        // no effect once the host exists.
        InstallScriptModules(GetGameScriptModules());
        m_dir.Write("work/app.ini", "[SYSTEM]\nWindowed=1\n");
        m_dir.Write("work/data/Resource/main.res", "; nothing to load\n");
        m_dir.Write("work/data/Text/Strings.txt", "[HGESTRINGTABLE]\n");
        m_dir.Write("work/data/Scripts/Constants.lua", "");
        m_dir.Write("work/data/Scripts/GameInit.lua", "function InitResources() end function StartApplication() end\n");
        // From here relative paths resolve inside work, where the files above were written.
        m_folder = std::make_unique<ScopedCurrentFolder>(m_dir / "work");
        setenv("XDG_DATA_HOME", (m_dir / "home").c_str(), 1);
        FakeKit::s_current = &m_kit;
        PelfroFramework::CEngine::SetKitFactory(&FakeKit::Create);
        CGameLog::Instance().SetDescriptionSource([] { return CGameLog::SDescription(); });
        Platform::SetMessageService([](const Platform::SMessage&) {});
    }

    void TearDown() override
    {
        // The app goes first, while the kit, message service and current folder it was started
        // with are still in place.
        m_app.reset();
        Platform::SetMessageService({});
        PelfroFramework::CEngine::SetKitFactory(nullptr);
        FakeKit::s_current = nullptr;
        CGameLog::Instance().SetDescriptionSource({});
        CGameLog::Instance().SetPath("");
        m_folder.reset();
    }

    // Runs a chunk; its error text, empty when it ran.
    std::string Run(const std::string& chunk)
    {
        lua_State* L = ScriptHost::Instance().GetLuaState();
        std::string error;
        if (luaL_dostring(L, chunk.c_str()) != 0)
            error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
        // Clears the error or any values the chunk returned, since luaL_dostring keeps all
        // results. The error text is copied before this, as Lua owns the string lua_tostring
        // points to.
        lua_settop(L, 0);
        return error;
    }

    // The names of a FuzzDriver list.
    std::set<std::string> List(const char* field)
    {
        std::set<std::string> names;
        luabind::object list = luabind::globals(ScriptHost::Instance().GetLuaState())["FuzzDriver"][field];
        for (luabind::iterator i(list), end; i != end; ++i)
            names.insert(luabind::object_cast<std::string>(*i));
        return names;
    }

    // Members are destroyed in reverse order, so the folder is declared after the directory it
    // points into, and the app after the kit.
    TempDir m_dir;
    std::unique_ptr<ScopedCurrentFolder> m_folder;
    FakeKit m_kit;
    std::unique_ptr<GameApp> m_app;
};

TEST_F(ScriptApiFuzzVocabularyTest, EveryRegisteredNameIsInTheVocabularyAndReachedBySweeping)
{
    m_app = std::make_unique<GameApp>();
    ASSERT_TRUE(m_app->Init());
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // Makes luabind's class reflection callable from Lua before the driver is loaded.
    luabind::bind_class_info(L);
    const std::string driver = DriverSource();
    ASSERT_FALSE(driver.empty()) << "fuzz/ScriptApiDriver.lua not found";
    ASSERT_EQ(Run(driver), "");

    const std::vector<std::string> names = TableNames();
    // Builds a Lua table literal: Timer and PlaySound give FuzzNames = {"Timer","PlaySound",},
    // whose trailing comma Lua allows. Names go in unescaped, so they must hold no quotes or
    // backslashes.
    std::string list = "FuzzNames = {";
    for (const std::string& name : names)
        list += "\"" + name + "\",";
    ASSERT_EQ(Run(list + "} FuzzDriver.Setup(FuzzNames) FuzzDriver.Sweep()"), "");

    const std::set<std::string> functions = List("functions"), classes = List("classes");
    // Indexed by name below: a name the sweep never recorded reads as nil, so its type is not
    // LUA_TNUMBER and the check fails.
    luabind::object reached = luabind::globals(L)["FuzzDriver"]["reached"];
    for (const std::string& name : names) {
        EXPECT_TRUE(functions.count(name) || classes.count(name)) << name << " is neither a function nor a class";
        EXPECT_EQ(luabind::type(reached[name]), LUA_TNUMBER) << name << " was never called";
    }
}

} // namespace
