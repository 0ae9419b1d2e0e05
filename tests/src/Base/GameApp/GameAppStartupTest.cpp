// The game application on the recording kit, in a temporary game folder whose scripts note
// every call the application makes into them: the start-up order, the edition, the named
// cursors, the console key, focus and the close request.
#include "src/Base/GameApp/GameApp.h"

#include "Quarnel/Core/FakeKit.h"

#include "Platform/MessageService.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/Singleton.h"
#include "Quarnel/GUI/Console.h"
#include "Quarnel/GUI/GameScreen.h"
#include "Quarnel/GUI/ScreenEx.h"
#include "Quarnel/Scene/EntityHandle.h"
#include "src/Base/GameObject/GameObject.h"
#include "Quarnel/Core/Script/ScriptModules.h"
#include "src/Base/GameManager/GameManager.h"
#include "src/Base/ScriptModuleTable.h"

#include "Support/CurrentFolder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <luabind/class_info.hpp>
#include <luabind/luabind.hpp>

#include <cstdlib>
#include <set>
#include <memory>
#include <unistd.h>

namespace {

// Keys pressed in the frame, the ini values written and the system cursors set.
class RecordingKit : public FakeKit
{
public:
    // The key reads as down at every query until the test clears it, so each update sees a new
    // press.
    bool Input_KeyDown(int key) override { return key == pressedKey; }
    // Joined into one line such as "SYSTEM Windowed 1", so a test can compare whole writes.
    void Ini_SetInt(const char* section, const char* name, int value) override
    {
        iniWrites.push_back(std::string(section) + " " + name + " " + std::to_string(value));
    }
    void System_SetCursor(HCURSOR) override { cursorSets++; }

    int pressedKey = 0;
    std::vector<std::string> iniWrites;
    int cursorSets = 0;
};

// Every script function of the game notes its call in the Lua table Calls, with what it
// sees of the globals the application sets.
const char kRecordingScripts[] =
    "function Note(text) Calls = Calls or {} table.insert(Calls, text) end\n"
    "local function Has(name) return tostring(_G[name] ~= nil) end\n"
    // "Console" names the script class until the console sets it to itself.
    "function RegisterConsoleCommands() Note('RegisterConsoleCommands APP=' .. Has('APP') .. ' Console=' .. "
    "tostring(pcall(function() Console:RegisterCommand('probe') end))) end\n"
    "function InitResources() Note('InitResources MouseHolder=' .. Has('MouseHolder')) end\n"
    "function StartApplication() Note('StartApplication mode=' .. APP:GetCursorMode()) end\n"
    "function AppFocusGain() Note('AppFocusGain') end\n"
    "function FullScreenChange() Note('FullScreenChange') end\n";

class GameAppStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallScriptModules(GetGameScriptModules()); // before the first script access
        m_dir.Write("work/app.ini", "[SYSTEM]\nWindowed=1\n");
        m_dir.Write("work/data/Resource/main.res", "; nothing to load\n");
        m_dir.Write("work/data/Text/Strings.txt", "[HGESTRINGTABLE]\n");
        WriteConstants("IS_COLLECTORS_EDITION = nil\n"
                       "Note('Constants')\n"
                       "function AppFocusLost() Note('AppFocusLost') end\n");
        m_dir.Write("work/data/Scripts/GameInit.lua", std::string(kRecordingScripts) +
                                                          "Note('GameInit GM=' .. tostring(GM ~= nil) .. ' APP=' .. "
                                                          "tostring(APP ~= nil))\n");
        m_folder = std::make_unique<ScopedCurrentFolder>(m_dir / "work");
        setenv("XDG_DATA_HOME", (m_dir / "home").c_str(), 1);
        FakeKit::s_current = &m_kit;
        PelfroFramework::CEngine::SetKitFactory(&FakeKit::Create);
        CGameLog::Instance().SetDescriptionSource([] { return CGameLog::SDescription(); });
        Platform::SetMessageService([](const Platform::SMessage&) {});
        ScriptHost::Instance().DoString("Note = function(text) Calls = Calls or {} table.insert(Calls, text) end "
                                        "Calls = {}");
    }

    void TearDown() override
    {
        // The application goes first, while the kit and its factory are still there for whatever
        // its destruction calls.
        m_app.reset();
        Platform::SetMessageService({});
        PelfroFramework::CEngine::SetKitFactory(nullptr);
        FakeKit::s_current = nullptr;
        CGameLog::Instance().SetDescriptionSource({});
        CGameLog::Instance().SetPath("");
        m_folder.reset();
    }

    // Replaces the file SetUp wrote. It must come before the GameApp is made, because the
    // constructor already runs Constants.lua.
    void WriteConstants(const std::string& text) { m_dir.Write("work/data/Scripts/Constants.lua", text); }

    // Makes the application with a fixed desktop size, so the result does not depend on the
    // machine's screen, and initialises it. The fixture keeps ownership, and the reference is good
    // until TearDown.
    GameApp& Start()
    {
        m_app = std::make_unique<GameApp>();
        m_app->SetDesktopSizeSource([](int& w, int& h) {
            w = 1920;
            h = 1080;
            return true;
        });
        // An ASSERT would not compile here, as it returns without a value; the tests go on even
        // when Init fails.
        EXPECT_TRUE(m_app->Init());
        return *m_app;
    }

    // Returns the notes in the order they were made, or nothing when a script has left Calls as
    // something other than a table. Each entry must be a string, or the cast throws.
    std::vector<std::string> Calls()
    {
        std::vector<std::string> calls;
        luabind::object table = luabind::globals(ScriptHost::Instance().GetLuaState())["Calls"];
        if (luabind::type(table) != LUA_TTABLE)
            return calls;
        for (luabind::iterator i(table), end; i != end; ++i)
            calls.push_back(luabind::object_cast<std::string>(*i));
        return calls;
    }

    // The folder of the standard edition, with the closing slash that callers rely on when they
    // append a name.
    std::string SaveFolder() const { return m_dir / "home/Tandril Game Studios/Dunmirth - Hollowmere/SE/"; }

    // Declared first and so destroyed last, after the objects that use the folder.
    TempDir m_dir;
    std::unique_ptr<ScopedCurrentFolder> m_folder;
    RecordingKit m_kit;
    std::unique_ptr<GameApp> m_app;
};

// Each note also records which globals were set at that moment, so this checks both the order of
// the calls and what each script could already use.
TEST_F(GameAppStartupTest, InitCallsTheScriptsInOrderWithTheirGlobalsSet)
{
    GameApp& app = Start();
    // GameInit.lua runs inside the game manager's construction, before "APP" and "Console".
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Constants", "GameInit GM=true APP=false",
                                                 "RegisterConsoleCommands APP=true Console=true",
                                                 "InitResources MouseHolder=true", "StartApplication mode=1"}));
    EXPECT_TRUE(app.IsInitialised());
    // The script class is also found under "Console", so a test for nil would prove nothing. The
    // "probe" command arriving in this very object shows that the global was already the instance.
    EXPECT_EQ(Quarnel::CConsole::Instance()->GetCommands(), std::vector<std::string>{"probe"});
    EXPECT_TRUE(m_kit.bools[HGE_DONTSUSPEND]);
    EXPECT_FALSE(m_kit.bools[HGE_TEXTURECLAMP]);
    EXPECT_FALSE(app.GetDrawSpriteCursor());
    ASSERT_NE(app.GetCurrentCursor(), nullptr);
    EXPECT_EQ(app.GetCurrentCursor()->m_name, "CursorDefault");
    EXPECT_EQ(app.GetTitle(), "Dunmirth: Kelvarn");
    EXPECT_EQ(app.GetVersion(), "build 12Apr2011");
    EXPECT_EQ(app.GetResourceScript(), "data\\Resource\\main.res");
    EXPECT_NE(app.GetFactory(), nullptr);
    EXPECT_EQ(GetGameApp(), &app);
    // The stored name keeps its backslash, although the file is found on disk as data/users.xml.
    EXPECT_EQ(CGameManager::Instance()->GetUsersFile(), SaveFolder() + "data\\users.xml");
}

// The console is stored before it asks the scripts for their commands, so an error there
// reaches its own output.
TEST_F(GameAppStartupTest, AnErrorInTheConsoleCommandsReachesTheConsole)
{
    // The later definition wins in Lua, so the failing function replaces the recording one from
    // the shared text.
    m_dir.Write("work/data/Scripts/GameInit.lua",
                std::string(kRecordingScripts) + "function RegisterConsoleCommands() error('boom in commands') end\n");
    GameApp& app = Start();
    EXPECT_TRUE(app.IsInitialised());
    bool reported = false;
    // The text is searched for within the lines because the reported error carries more than the
    // message itself.
    for (const std::string& line : Quarnel::CConsole::Instance()->GetOutput())
        reported = reported || line.find("boom in commands") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_EQ(Calls().back(), "StartApplication mode=1") << "start-up goes on";
}

TEST_F(GameAppStartupTest, TheEditionIsTheLuaTruthOfTheConstant)
{
    struct
    {
        const char* name;
        const char* constants;
        bool collectors;
    } const cases[] = {
        {"undefined", "", false},
        {"0 is true in Lua", "IS_COLLECTORS_EDITION = 0", true},
        {"false", "IS_COLLECTORS_EDITION = false", false},
        {"true", "IS_COLLECTORS_EDITION = true", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptHost::Instance().DoString("IS_COLLECTORS_EDITION = nil");
        WriteConstants(c.constants);
        GameApp app;
        EXPECT_EQ(app.IsCollectorsEdition(), c.collectors);
        std::string folder = app.GetSaveFolder();
        EXPECT_EQ(folder, m_dir / (std::string("home/Tandril Game Studios/Dunmirth - Hollowmere/") +
                                   (c.collectors ? "CE/" : "SE/")));
        EXPECT_EQ(app.GetTitle(),
                  c.collectors ? "Dunmirth: Kelvarn Sb\xC4\x9Bratelsk\xC3\xA9 edice" : "Dunmirth: Kelvarn");
    }
}

// A call without a delay switches at once, while one that passes a delay, even 0, waits for an
// update.
TEST_F(GameAppStartupTest, CustomCursorsChangeOnlyWhenTheNameDiffersAndDelayedOnesAtAnUpdate)
{
    GameApp& app = Start();
    std::shared_ptr<Quarnel::CCursor> first = app.GetCurrentCursor();
    int sets = m_kit.cursorSets;
    app.SetCustomCursor("CursorDefault");
    EXPECT_EQ(app.GetCurrentCursor(), first);
    EXPECT_EQ(m_kit.cursorSets, sets) << "the current name changes nothing";

    struct
    {
        const char* name;
        float delay;
        std::vector<float> updates;
        int changesAt; // index of the update after which it is current
    } const cases[] = {
        {"CursorGlass", 0.0f, {0.01f}, 0},
        {"CursorActive", 0.5f, {0.3f, 0.3f}, 1},
        {"CursorDoorLeft", 0.2f, {0.1f, 0.05f, 0.05f}, 2},
    };
    // "CursorActive" waits 0.5 s: 0.3 is too short and 0.6 is enough, so it changes after the
    // second update. "CursorDoorLeft" reaches its 0.2 s exactly with the third, which shows that
    // meeting the delay is sufficient.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.SetCustomCursor(c.name, c.delay);
        EXPECT_NE(app.GetCurrentCursor()->m_name, c.name) << "never at once";
        for (size_t i = 0; i < c.updates.size(); ++i) {
            app.Update(c.updates[i]);
            // Comparing the two truths checks both sides: the cursor must not change early and
            // must stay once changed.
            EXPECT_EQ(app.GetCurrentCursor()->m_name == c.name, int(i) >= c.changesAt) << "after update " << i;
        }
        EXPECT_EQ(app.GetPendingCursor(), "");
    }
    // A cursor is made once per name and kept.
    app.SetCustomCursor("CursorGlass");
    std::shared_ptr<Quarnel::CCursor> glass = app.GetCurrentCursor();
    app.SetCustomCursor("CursorDefault");
    EXPECT_EQ(app.GetCurrentCursor(), first);
    app.SetCustomCursor("CursorGlass");
    // Compares the pointers, not the names, so a second cursor made under the same name would
    // fail.
    EXPECT_EQ(app.GetCurrentCursor(), glass);
}

// The console is paused exactly while it is hidden, so both states are checked at every step. The
// fake key stays down, so the first update shows the console and the second hides it; with the key
// cleared, the third changes nothing.
TEST_F(GameAppStartupTest, KeyLeftOfOneTogglesTheConsole)
{
    GameApp& app = Start();
    Quarnel::CConsole* console = Quarnel::CConsole::Instance();
    EXPECT_FALSE(console->IsVisible());
    EXPECT_TRUE(console->IsPaused());
    m_kit.pressedKey = 192;
    app.Update(0.01f);
    EXPECT_TRUE(console->IsVisible());
    EXPECT_FALSE(console->IsPaused());
    app.Update(0.01f);
    EXPECT_FALSE(console->IsVisible());
    EXPECT_TRUE(console->IsPaused());
    m_kit.pressedKey = 0;
    app.Update(0.01f);
    EXPECT_FALSE(console->IsVisible());
}

TEST_F(GameAppStartupTest, ClosingTheWindowWritesWindowedSavesThePlayersAndEndsTheLoop)
{
    GameApp& app = Start();
    // The player gives the save something to find: the close request has to write the list to
    // users.xml by itself.
    ASSERT_TRUE(ScriptHost::Instance().DoString("GM:AddPlayer('Orla') GM:SetCurrPlayer('Orla')"));
    m_kit.bools[HGE_WINDOWED] = true;
    // Drops what start-up wrote, so the one expected entry can come only from the close request.
    m_kit.iniWrites.clear();
    // Taken from the kit's settings and called directly, as the kit would do when the window is
    // closed.
    hgeCallback exitFunc = m_kit.funcs[HGE_EXITFUNC];
    ASSERT_NE(exitFunc, nullptr);
    EXPECT_FALSE(exitFunc()) << "the kit's own close is vetoed";
    EXPECT_TRUE(app.IsExit());
    EXPECT_EQ(m_kit.iniWrites, std::vector<std::string>{"SYSTEM Windowed 1"});
    std::string users = TempDir::Read(SaveFolder() + "data/users.xml");
    EXPECT_NE(users.find("Name=\"Orla\""), std::string::npos) << users;
    // Counted from here because start-up may already have run frames. The upper bound of two
    // catches a loop that notices the exit flag late.
    int frames = m_kit.frames;
    app.Run();
    EXPECT_GE(m_kit.frames - frames, 1);
    EXPECT_LE(m_kit.frames - frames, 2) << "the loop ends at the next frame";
}

TEST_F(GameAppStartupTest, FocusLossBeforeInitCallsNoScriptAndAfterItKeepsRunningForASecond)
{
    m_app = std::make_unique<GameApp>();
    m_app->FocusLost();
    m_app->FocusGain();
    EXPECT_EQ(Calls(), std::vector<std::string>{"Constants"});
    EXPECT_FALSE(Quarnel::CSingleton<CGameManager>::Exists()) << "no timer action, no manager";

    GameApp& app = *m_app;
    // Start() would make a second application, so the same steps are repeated here on the one that
    // has already seen the focus change.
    app.SetDesktopSizeSource([](int& w, int& h) {
        w = 1920;
        h = 1080;
        return true;
    });
    ASSERT_TRUE(app.Init());
    ScriptHost::Instance().DoString("Calls = {}");
    // Start-up leaves this flag on, so it is turned off to show that the focus loss itself turns
    // it on.
    m_kit.bools[HGE_DONTSUSPEND] = false;
    app.FocusLost();
    EXPECT_EQ(Calls(), std::vector<std::string>{"AppFocusLost"});
    EXPECT_TRUE(m_kit.bools[HGE_DONTSUSPEND]);
    EXPECT_EQ(CGameManager::Instance()->GetGlobalTimer().GetActionCount(), 1u);
    // After 0.6 s the second is not over; the next update brings 1.2 s, and the short one after it
    // gives the timer another turn before the flag is checked.
    app.Update(0.6f);
    EXPECT_TRUE(m_kit.bools[HGE_DONTSUSPEND]);
    app.Update(0.6f);
    app.Update(0.01f);
    EXPECT_FALSE(m_kit.bools[HGE_DONTSUSPEND]) << "the kit suspends about a second later";
    app.FocusGain();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"AppFocusLost", "AppFocusGain"}));
}

// Every game object the screens create is the game's own type, with the script's degrees
// turned to radians on the way to the factory.
TEST_F(GameAppStartupTest, GameScreensCreateGameObjectsThroughTheFactory)
{
    Start();
    auto* screen = new Quarnel::CGameScreen("level"); // registered by its constructor
    Quarnel::CGameObjectBase* object = screen->CreateObject("Key", nullptr, 10, 20, 1, 90, 1, 1);
    // The screen returns the base type, so the cast is what proves that the game's factory made
    // the object.
    ASSERT_NE(dynamic_cast<CGameObject*>(object), nullptr);
    // 90 degrees are pi / 2, about 1.5708 radians; an unconverted angle would still be 90.
    EXPECT_NEAR(object->GetAngle(), 1.5708f, 1e-4f);
    EXPECT_EQ(screen->GetObject("Key"), object);
    // Scripts see it with the methods of its bases.
    ScriptHost::Instance().SetGlobal("Found", object);
    ASSERT_TRUE(ScriptHost::Instance().DoString("Note('found ' .. Found:GetName())"));
    EXPECT_EQ(Calls().back(), "found Key");
}

// The game manager is the game's screen controller: a delayed call without a timer waits
// on the current screen's timer and runs with it.
TEST_F(GameAppStartupTest, ADelayedCallWithoutATimerRunsOnTheCurrentScreensTimer)
{
    Start();
    auto* screen = new Quarnel::CScreenEx("menu"); // registered by its constructor
    CGameManager* manager = CGameManager::Instance();
    manager->SetCurrentScreen(screen);
    // The nil timer leaves the choice to the manager. Calls is emptied last, so it holds just what
    // the timers run.
    ASSERT_TRUE(ScriptHost::Instance().DoString("function Tick() Note('tick') end Timer('Tick', 0.5, nil) "
                                                "TimerDoString(\"Note('chunk')\", 0, nil) Calls = {}"));
    EXPECT_EQ(screen->GetTimer()->GetActionCount(), 2u);
    EXPECT_EQ(manager->GetGlobalTimer().GetActionCount(), 0u);
    // The call with delay 0 waits for this first update instead of running when it is made; "Tick"
    // still has 0.4 s to go.
    screen->GetTimer()->Update(0.1f);
    EXPECT_EQ(Calls(), std::vector<std::string>{"chunk"});
    // This brings the total to 0.6 s, past the 0.5 s of "Tick". The single "tick" at the end shows
    // that a further update does not run it again.
    screen->GetTimer()->Update(0.5f);
    screen->GetTimer()->Update(0.1f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"chunk", "tick"}));
    // The manager lets go of the screen before the application is taken down.
    manager->SetCurrentScreen(nullptr);
}

// The script-API fuzzer's driver (fuzz/ScriptApiDriver.lua) takes its names from the game's
// registration table: every class and function the table declares is in its vocabulary and
// is called when the driver sweeps it, in the started game.
TEST_F(GameAppStartupTest, TheScriptApiFuzzerReachesEveryRegisteredName)
{
    Start();
    lua_State* L = ScriptHost::Instance().GetLuaState();
    luabind::bind_class_info(L);
    const std::string driver = TempDir::Read(QUARNEL_SOURCE_DIR "/fuzz/ScriptApiDriver.lua");
    ASSERT_FALSE(driver.empty()) << "fuzz/ScriptApiDriver.lua not found";
    ASSERT_TRUE(ScriptHost::Instance().DoString(driver));

    std::vector<std::string> names;
    std::string list = "FuzzNames = {";
    for (const SScriptModule& module : GetGameScriptModules())
        for (const std::string& name : module.classes) {
            names.push_back(name);
            list += "\"" + name + "\",";
        }
    ASSERT_TRUE(ScriptHost::Instance().DoString(list + "} FuzzDriver.Setup(FuzzNames) FuzzDriver.Sweep()"));

    luabind::object fuzz = luabind::globals(L)["FuzzDriver"];
    std::set<std::string> known;
    for (const char* field : {"functions", "classes"})
        for (luabind::iterator i(fuzz[field]), end; i != end; ++i)
            known.insert(luabind::object_cast<std::string>(*i));
    for (const std::string& name : names) {
        EXPECT_TRUE(known.count(name)) << name << " is neither a function nor a class";
        EXPECT_EQ(luabind::type(fuzz["reached"][name]), LUA_TNUMBER) << name << " was never called";
    }
}

// A script that makes reading an undeclared global an error (a common strictness idiom):
// each read the engine makes of a global is an Error row, never the end of the start.
TEST_F(GameAppStartupTest, StrictGlobalsGiveRowsAndTheStartGoesOn)
{
    struct Relax
    {
        ~Relax() { ScriptHost::Instance().DoString("setmetatable(_G, nil)"); }
    } relax;
    WriteConstants("setmetatable(_G, { __index = function(_, name) error('undeclared ' .. name, 2) end })\n");
    GameApp& app = Start();
    EXPECT_TRUE(app.IsInitialised());
    EXPECT_FALSE(app.IsCollectorsEdition());
    Quarnel::CConsole* console = Quarnel::CConsole::Instance();
    ASSERT_NE(console, nullptr);
    console->Activate();
    console->OnChar('x');
    console->OnKey(9, false); // the completion asks for "GetAutocompletion"
    CGameManager::Instance()->ScreenDidFinish(nullptr);

    // The edition is read before the save folder is known: its row waits for the save
    // folder's log, and nothing is written beside the game.
    EXPECT_NE(access((m_dir / "work/Log.html").c_str(), F_OK), 0) << "a log beside the game";
    std::string log;
    for (const std::string& file : {SaveFolder() + "Log.html", SaveFolder() + "app.log"})
        if (access(file.c_str(), R_OK) == 0)
            log += TempDir::Read(file);
    for (const char* name : {"IS_COLLECTORS_EDITION", "GetAutocompletion", "ScreenDidFinish"})
        EXPECT_NE(log.find(std::string("undeclared ") + name), std::string::npos) << name;
    EXPECT_TRUE(ScriptHost::Instance().DoString("setmetatable(_G, nil) Alive = true"));
}

} // namespace
