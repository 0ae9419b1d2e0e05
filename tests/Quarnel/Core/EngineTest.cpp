#include "Quarnel/Core/Engine.h"

#include "Platform/MessageService.h"
#include "Platform/RegistryStore.h"
#include "Quarnel/Core/Drawing.h"
#include "Kit/HelperKit.h"
#include "Quarnel/Core/GameLog.h"

#include "EngineFixture.h"
#include "FakeManagers.h"
#include "FileFakeKit.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using PelfroFramework::CEngine;

std::string ExecutablePath()
{
    char buffer[4096];
    // readlink adds no terminating null, so the string is built from the returned length. A
    // failure returns -1 and ends, like a length of 0, in the empty string.
    ssize_t size = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return size > 0 ? std::string(buffer, static_cast<size_t>(size)) : std::string();
}

// Counts the calls of its virtual operations.
class TestEngine : public CEngine
{
public:
    std::vector<float> updates;
    int renders = 0;
    bool exitAnswer = true;
    bool Update(float elapsed) override
    {
        updates.push_back(elapsed);
        return true;
    }
    bool Render() override
    {
        renders++;
        // The fake kit keeps lines in a list of their own, so one entry there proves that drawing
        // through GetKit() reaches it.
        GetKit()->Gfx_RenderLine(1, 2, 3, 4);
        return true;
    }
    bool Exit() override { return exitAnswer; }
};

// The engine tests' engine, with the stand-in managers recording into the fixture.
class EngineTest : public EngineFixture
{
protected:
    // The record lives in the fixture and not in the engine, so the calls can still be read after
    // m_engine has been reset.
    TestEngine& MakeEngine() { return MakeEngineWith<TestEngine>(std::make_unique<FakeManagers>(m_managers)); }

    FakeManagers::SRecord m_managers;
};

struct SSettingsCase
{
    const char* name;
    const char* currentIni; // app.ini in the current folder, or null
    const char* savedIni;   // app.ini already in the save folder, or null
    bool windowed;
    // Expected HGE_HIDEMOUSE, the reverse of SysCursor: SysCursor=1 gives false, while 0 or a
    // missing key gives true.
    bool hideMouse;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; without it a failing case would be shown as raw bytes.
void PrintTo(const SSettingsCase& c, std::ostream* os)
{
    *os << c.name;
}

class EngineStartupTest : public EngineTest, public ::testing::WithParamInterface<SSettingsCase>
{
};

// Checks one whole start-up: both logs line by line, the fate of app.ini and the states handed to
// the kit. A file already in the save folder wins, one from the current folder is copied there
// only when it has none, and with neither no file is made.
TEST_P(EngineStartupTest, StartsInOrderAndNeverOverwritesSettings)
{
    const SSettingsCase& c = GetParam();
    if (c.currentIni)
        m_work.Write("app.ini", c.currentIni);
    if (c.savedIni)
        m_save.Write("app.ini", c.savedIni);
    TestEngine& engine = MakeEngine();
    engine.SetVersion("1.2");
    ASSERT_TRUE(engine.Startup());

    EXPECT_EQ(KitLog(), (std::vector<std::string>{
                            "Production name: Tandril Application ( version: 1.2 )", "----HINT: HGE is created.",
                            "----HINT: AudioManager is created.", "----HINT: Audio device is created.",
                            "-WARNING: Resource file is not used.", "----HINT: EntityManager is created."}));
    // The game log carries the same messages under its own labels, HINT as Info and WARNING as
    // Warning, plus the executable's path, which the kit's log does not get.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Info: Executable file path: " + ExecutablePath(),
                                                "Info: Production name: Tandril Application ( version: 1.2 )",
                                                "Info: HGE is created.", "Info: AudioManager is created.",
                                                "Info: Audio device is created.", "Warning: Resource file is not used.",
                                                "Info: EntityManager is created."}));
    EXPECT_NE(engine.GetEntityManager(), nullptr);

    struct stat info;
    bool savedExists = stat((m_saveFolder + "app.ini").c_str(), &info) == 0;
    if (c.savedIni)
        EXPECT_EQ(TempDir::Read(m_saveFolder + "app.ini"), c.savedIni);
    else if (c.currentIni)
        EXPECT_EQ(TempDir::Read(m_saveFolder + "app.ini"), c.currentIni);
    else
        EXPECT_FALSE(savedExists);

    // In the case AlreadyInSaveFolderAndDifferent the current folder says Windowed=1 and the saved
    // file Windowed=0; the expected false proves that the saved one was read.
    EXPECT_EQ(m_kit.bools[HGE_WINDOWED], c.windowed);
    EXPECT_EQ(m_kit.bools[HGE_HIDEMOUSE], c.hideMouse);
    EXPECT_FALSE(m_kit.bools[HGE_SHOWSPLASH]);
    EXPECT_FALSE(m_kit.bools[HGE_USESOUND]);
    EXPECT_EQ(m_kit.strings[HGE_INIFILE], m_saveFolder + "app.ini");
    EXPECT_EQ(m_kit.strings[HGE_LOGFILE], m_saveFolder + "app.log");
    EXPECT_EQ(m_kit.strings[HGE_TITLE], "Tandril Application");
    EXPECT_TRUE(m_kit.stringIsNull[HGE_ICON]);
    EXPECT_EQ(m_kit.ints[HGE_SCREENWIDTH], 800);
    EXPECT_EQ(m_kit.ints[HGE_SCREENHEIGHT], 600);
    EXPECT_EQ(m_kit.ints[HGE_FPS], 300);
    // Other tests call some of these entries directly, so an unset one would be a call through a
    // null pointer. The streamed number tells which state failed.
    for (hgeFuncState f :
         {HGE_FRAMEFUNC, HGE_RENDERFUNC, HGE_GFXRESTOREFUNC, HGE_FOCUSLOSTFUNC, HGE_FOCUSGAINFUNC, HGE_EXITFUNC})
        EXPECT_NE(m_kit.funcs[f], nullptr) << f;
    EXPECT_EQ(CGameLog::Instance().GetPath(), m_saveFolder + "Log.html");
}

// The last three cases pin down SysCursor: a missing key acts like 0. The lambda turns the case
// name into the test's suffix, so names must be unique and without blanks.
INSTANTIATE_TEST_SUITE_P(
    Settings, EngineStartupTest,
    ::testing::Values(SSettingsCase{"Absent", nullptr, nullptr, false, true},
                      SSettingsCase{"OnlyInCurrentFolder", "[SYSTEM]\nWindowed=1\nSysCursor=1\n", nullptr, true, false},
                      SSettingsCase{"AlreadyInSaveFolderAndDifferent", "[SYSTEM]\nWindowed=1\nSysCursor=1\n",
                                    "[SYSTEM]\nWindowed=0\nSysCursor=0\n", false, true},
                      SSettingsCase{"SysCursorAbsent", "[SYSTEM]\nWindowed=0\n", nullptr, false, true},
                      SSettingsCase{"SysCursorZero", "[SYSTEM]\nSysCursor=0\n", nullptr, false, true},
                      SSettingsCase{"SysCursorOne", "[SYSTEM]\nSysCursor=1\n", nullptr, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder where a file the start reads belongs: the start goes on and says so.
struct SUnreadableCase
{
    const char* name;
    const char* file;   // in the save folder, made a folder
    const char* row;    // the Warning row it gives; null: the page itself is the file
    bool registryStore; // the file is the registry store's
};

class EngineUnreadableFileTest : public EngineTest, public ::testing::WithParamInterface<SUnreadableCase>
{
protected:
    // The registry store is one instance for the whole process, so its path is put back before the
    // base cleans up; otherwise later tests would use a path inside this test's save folder.
    void TearDown() override
    {
        Platform::RegistryStore::Instance().SetPath(m_oldRegistry);
        EngineTest::TearDown();
    }
    // Initialised while the fixture is built, before the test body can call SetPath, so it holds
    // the path to go back to.
    std::string m_oldRegistry = Platform::RegistryStore::Instance().GetPath();
};

// Puts a folder where a file belongs, starts the engine and looks for the complaint: in the game
// log for the settings and the registry store, on stderr and in the kit's log when the game log
// itself is the file.
TEST_P(EngineUnreadableFileTest, IsAWarningAndAFreshStart)
{
    const SUnreadableCase& c = GetParam();
    std::string path = m_saveFolder + c.file;
    // A folder cannot be read as a file by any user, whereas permission bits would not stop root.
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    if (c.registryStore)
        Platform::RegistryStore::Instance().SetPath(path);
    m_work.Write("app.ini", "[SYSTEM]\nWindowed=1\n");
    TestEngine& engine = MakeEngine();
    ::testing::internal::CaptureStderr();
    // Kept in a variable instead of asserted here, because an early return would leave stderr
    // captured for the tests after this one.
    bool started = engine.Startup();
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(started);
    EXPECT_NE(engine.GetEntityManager(), nullptr);
    if (c.row) {
        std::vector<std::string> rows = Rows();
        std::string expected = std::string("Warning: ") + c.row + " " + path + " cannot be read (";
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const std::string& row) {
            return row.compare(0, expected.size(), expected) == 0;
        })) << expected;
        EXPECT_EQ(errors.find("game log"), std::string::npos);
    } else {
        std::string line = "The game log " + path + " cannot be written (";
        EXPECT_NE(errors.find(line), std::string::npos) << errors;
        std::vector<std::string> log = KitLog();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                                [&](const std::string& kitLine) { return kitLine.find("-WARNING: " + line) == 0; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, EngineUnreadableFileTest,
                         ::testing::Values(SUnreadableCase{"SettingsCopy", "app.ini", "The settings file", false},
                                           SUnreadableCase{"RegistryStore", "registry.ini", "The registry store", true},
                                           SUnreadableCase{"GameLog", "Log.html", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused kit start ends the start-up at once: no manager line follows the error in either log.
// The two spaces in the brackets are the empty version.
TEST_F(EngineTest, KitStartFailureReturnsFalse)
{
    m_kit.initiateResult = false;
    TestEngine& engine = MakeEngine();
    EXPECT_FALSE(engine.Startup());
    EXPECT_EQ(KitLog(), (std::vector<std::string>{"Production name: Tandril Application ( version:  )",
                                                  "ERORR: Error HGE creating."}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Info: Executable file path: " + ExecutablePath(),
                                                "Info: Production name: Tandril Application ( version:  )",
                                                "Error: Error HGE creating."}));
}

TEST_F(EngineTest, PackAttachFailureReturnsFalse)
{
    m_kit.attachPackResult = false;
    TestEngine& engine = MakeEngine();
    engine.SetResourcePack("pack.zip", "secret");
    EXPECT_FALSE(engine.Startup());
    EXPECT_EQ(KitLog().back(), "ERORR: Error ResPack attaching.");
    EXPECT_EQ(Rows().back(), "Error: Error ResPack attaching.");
}

// Follows the engine from construction to destruction: it holds one kit reference and is
// registered with GetEngine() before Startup() is called, and gives both up when it dies.
TEST_F(EngineTest, ShutdownLinesAndKitRelease)
{
    TestEngine& engine = MakeEngine();
    EXPECT_EQ(m_kit.refCount, 1);
    EXPECT_EQ(PelfroFramework::GetEngine(), &engine);
    ASSERT_TRUE(engine.Startup());
    // Taken after the start, so that adding them to begin() skips the start-up's lines and leaves
    // just those of the shutdown.
    size_t kitLines = KitLog().size(), rows = Rows().size();
    m_engine.reset();

    std::vector<std::string> log = KitLog();
    EXPECT_EQ(std::vector<std::string>(log.begin() + kitLines, log.end()),
              (std::vector<std::string>{"----HINT: EntityManager is destroyed (0).",
                                        "----HINT: AudioManager is destroyed (0).", "----HINT: HGE is destroyed."}));
    std::vector<std::string> all = Rows();
    EXPECT_EQ(std::vector<std::string>(all.begin() + rows, all.end()),
              (std::vector<std::string>{"Info: EntityManager is destroyed: 0", "Info: AudioManager is destroyed: 0",
                                        "Info: HGE is destroyed."}));
    EXPECT_EQ(m_kit.refCount, 0);
    ASSERT_GE(m_kit.calls.size(), 2u);
    EXPECT_EQ(m_kit.calls[m_kit.calls.size() - 2], "System_Shutdown");
    EXPECT_EQ(m_kit.calls.back(), "Release");
    EXPECT_EQ(PelfroFramework::GetEngine(), nullptr);
}

// Plays the kit's loop by hand. In HGE a frame callback that returns true ends the loop, so the
// false before SetExit() means go on and the true after it means stop.
TEST_F(EngineTest, FrameAndRenderThroughTheKitCallbacks)
{
    TestEngine& engine = MakeEngine();
    ASSERT_TRUE(engine.Startup());
    m_kit.delta = 0.25f;
    m_kit.mouseX = 12;
    m_kit.mouseY = 34;
    EXPECT_FALSE(m_kit.funcs[HGE_FRAMEFUNC]());
    EXPECT_EQ(engine.updates, (std::vector<float>{0.25f}));
    EXPECT_EQ(engine.GetMouseX(), 12);
    EXPECT_EQ(engine.GetMouseY(), 34);
    engine.SetExit();
    EXPECT_TRUE(m_kit.funcs[HGE_FRAMEFUNC]());

    m_kit.calls.clear();
    EXPECT_FALSE(m_kit.funcs[HGE_RENDERFUNC]());
    // 4278190080 is 0xFF000000, opaque black in the kit's ARGB order. The line drawn by Render is
    // not in this list but in m_kit.lines.
    EXPECT_EQ(m_kit.calls, (std::vector<std::string>{"Gfx_BeginScene", "Gfx_Clear 4278190080", "Gfx_EndScene"}));
    EXPECT_EQ(engine.renders, 1);
    EXPECT_EQ(m_kit.lines.size(), 1u);

    EXPECT_TRUE(m_kit.funcs[HGE_EXITFUNC]());
    engine.exitAnswer = false;
    EXPECT_FALSE(m_kit.funcs[HGE_EXITFUNC]());
    EXPECT_FALSE(m_kit.funcs[HGE_GFXRESTOREFUNC]());
    EXPECT_FALSE(m_kit.funcs[HGE_FOCUSLOSTFUNC]());
    EXPECT_FALSE(m_kit.funcs[HGE_FOCUSGAINFUNC]());
}

// An app.ini text and the call by which the audio manager must receive its volumes, sound first
// and music second.
struct SVolumeCase
{
    const char* name;
    const char* ini;
    const char* volumes;
};

void PrintTo(const SVolumeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EngineManagersTest : public EngineTest, public ::testing::WithParamInterface<SVolumeCase>
{
};

// The engine makes, drives and deletes the managers through the installed seam, in its
// fixed order, and hands the audio manager the settings' master volumes.
TEST_P(EngineManagersTest, MadeDrivenAndDeletedInOrder)
{
    m_work.Write("app.ini", GetParam().ini);
    TestEngine& engine = MakeEngine();
    ASSERT_TRUE(engine.Startup());
    EXPECT_EQ(m_managers.calls, (std::vector<std::string>{"create audio", GetParam().volumes, "create entities"}));
    EXPECT_EQ(engine.GetAudioManager(), FakeManagers::Audio());
    EXPECT_EQ(engine.GetEntityManager(), FakeManagers::Entities());

    m_managers.calls.clear();
    m_kit.delta = 0.25f;
    m_kit.funcs[HGE_FRAMEFUNC]();
    m_kit.funcs[HGE_RENDERFUNC]();
    // Entities are updated ahead of audio, and drawing asks the entities alone. 0.25 is exact in
    // binary, so its text carries no rounding.
    EXPECT_EQ(m_managers.calls,
              (std::vector<std::string>{"update entities 0.250000", "update audio 0.250000", "render entities"}));

    m_managers.calls.clear();
    // These counts must reappear in the destruction lines, which shows that they are read at
    // shutdown and not earlier.
    m_managers.liveEntities = 3;
    m_managers.liveTracks = 2;
    size_t kitLines = KitLog().size();
    m_engine.reset();
    EXPECT_EQ(m_managers.calls, (std::vector<std::string>{"delete entities", "delete audio"}));
    std::vector<std::string> log = KitLog();
    EXPECT_EQ(std::vector<std::string>(log.begin() + kitLines, log.begin() + kitLines + 2),
              (std::vector<std::string>{"----HINT: EntityManager is destroyed (3).",
                                        "----HINT: AudioManager is destroyed (2)."}));
}

INSTANTIATE_TEST_SUITE_P(Settings, EngineManagersTest,
                         ::testing::Values(SVolumeCase{"Defaults", "[SYSTEM]\n", "volumes 1 0.8"},
                                           SVolumeCase{"FromSettings", "[SYSTEM]\nSoundVolume=0.25\nMusicVolume=0.5\n",
                                                       "volumes 0.25 0.5"}),
                         [](const auto& info) { return std::string(info.param.name); });

// No output device: a warning box, the volumes stay unread and start-up goes on.
TEST_F(EngineTest, NoAudioDeviceWarnsAndRunsSilent)
{
    m_managers.device = false;
    std::vector<Platform::SMessage> boxes;
    // The lambda fills a local vector by reference, so the service has to be taken out again
    // before the function can return; no assertion may stand before that reset.
    Platform::SetMessageService([&](const Platform::SMessage& m) { boxes.push_back(m); });
    TestEngine& engine = MakeEngine();
    bool started = engine.Startup();
    Platform::SetMessageService({});
    ASSERT_TRUE(started);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Warning");
    EXPECT_EQ(boxes[0].text, "Sound Card not detected. The game will continue without audio.");
    EXPECT_EQ(boxes[0].icon, Platform::EMessageIcon::None);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(m_managers.calls, (std::vector<std::string>{"create audio", "create entities"}));

    // Right after the kit start.
    std::vector<std::string> log = KitLog();
    // find gives end() for a missing line; the distance below is then 0 and the ASSERT stops
    // before kit + 1 is formed.
    auto kit = std::find(log.begin(), log.end(), "----HINT: HGE is created.");
    ASSERT_GE(std::distance(kit, log.end()), 3);
    EXPECT_EQ(
        std::vector<std::string>(kit + 1, kit + 3),
        (std::vector<std::string>{"----HINT: AudioManager is created.", "-WARNING: Audio device is NOT created."}));
    std::vector<std::string> rows = Rows();
    auto row = std::find(rows.begin(), rows.end(), "Info: HGE is created.");
    ASSERT_GE(std::distance(row, rows.end()), 3);
    EXPECT_EQ(std::vector<std::string>(row + 1, row + 3),
              (std::vector<std::string>{"Info: AudioManager is created.", "Warning: Audio device is NOT created."}));
}

// Without an installed seam the engine has no managers, says nothing of audio and still
// runs its frames.
TEST_F(EngineTest, BareEngineRunsWithoutManagers)
{
    TestEngine& engine = MakeEngine();
    engine.InstallManagers(nullptr);
    ASSERT_TRUE(engine.Startup());
    EXPECT_EQ(engine.GetAudioManager(), nullptr);
    EXPECT_EQ(engine.GetEntityManager(), nullptr);
    EXPECT_EQ(engine.GetManagers().LocalizedText("WARNING"), "WARNING");
    std::vector<std::string> log = KitLog();
    EXPECT_EQ(std::find(log.begin(), log.end(), "----HINT: AudioManager is created."), log.end());
    EXPECT_FALSE(m_kit.funcs[HGE_FRAMEFUNC]());
    EXPECT_FALSE(m_kit.funcs[HGE_RENDERFUNC]());
    EXPECT_EQ(engine.updates.size(), 1u);
    EXPECT_TRUE(m_managers.calls.empty());
}

TEST_F(EngineTest, DrawingHelpersUseTheEngineKit)
{
    MakeEngine();
    // The four numbers are left, top, width and height: the right edge is 10 + 30 = 40 and the
    // bottom 20 + 40 = 60, as in the corners below.
    Quarnel::DrawFilledRect({10, 20, 30, 40});
    ASSERT_EQ(m_kit.quads.size(), 1u);
    const hgeQuad& quad = m_kit.quads[0];
    EXPECT_EQ(quad.tex, 0u);
    EXPECT_EQ(quad.blend, BLEND_COLORADD | BLEND_ALPHABLEND);
    const float corners[4][2] = {{10, 20}, {40, 20}, {40, 60}, {10, 60}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(quad.v[i].x, corners[i][0]);
        EXPECT_EQ(quad.v[i].y, corners[i][1]);
        EXPECT_EQ(quad.v[i].z, 0.5f);
        EXPECT_EQ(quad.v[i].col, 0xAA00000Fu);
    }

    // The arms reach 10 units from the centre, so 100 gives 90 and 110: one line ends at y 110,
    // the other runs from 110 back to 90.
    Quarnel::DrawCross(100, 100, 0xFFFF0000);
    ASSERT_EQ(m_kit.lines.size(), 2u);
    EXPECT_EQ(m_kit.lines[0].x1, 90);
    EXPECT_EQ(m_kit.lines[0].y2, 110);
    EXPECT_EQ(m_kit.lines[1].y1, 110);
    EXPECT_EQ(m_kit.lines[1].y2, 90);

    m_kit.lines.clear();
    Quarnel::AffineTransform shift;
    // The shift moves only x: the top edge from 0 to 10 lands on 5 to 15, and the fourth line ends
    // at (5, 0), where the outline closes.
    shift.Translate(5, 0);
    Quarnel::DrawTransformedRectOutline({0, 0, 10, 10}, shift, 0xFF00FF00);
    ASSERT_EQ(m_kit.lines.size(), 4u);
    EXPECT_EQ(m_kit.lines[0].x1, 5);
    EXPECT_EQ(m_kit.lines[0].x2, 15);
    EXPECT_EQ(m_kit.lines[3].x2, 5);
    EXPECT_EQ(m_kit.lines[3].y2, 0);
}

} // namespace

namespace {

// Swaps the fixture's kit for one that opens real files in the current folder, so resource scripts
// can be loaded. The tests below therefore read m_files and not m_kit.
class EngineResourceScriptTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        FakeKit::s_current = &m_files;
        HelperKit::Substitute(&m_files);
        // The content need not be an image: this kit's Texture_Load only checks that the file
        // opens.
        std::ofstream(m_work / "cursor.png") << "image";
    }
    void TearDown() override
    {
        // The base cleans up while the substitute is still in place; the pointer is withdrawn
        // last, but before m_files itself is destroyed with the fixture.
        EngineTest::TearDown();
        HelperKit::Substitute(nullptr);
    }
    void Script(const std::string& text) { std::ofstream(m_work / "main.res") << text; }

    FileFakeKit m_files;
};

const char kCursorScript[] = "Texture cursortex { filename=cursor.png resgroup=1 }\n"
                             "Sprite Cursor { texture=cursortex rect=0,0,8,8 resgroup=1 }\n";

TEST_F(EngineResourceScriptTest, CreatesManagerLoadsGroupOneAndDestroysItBeforeTheKit)
{
    Script(kCursorScript);
    TestEngine& engine = MakeEngine();
    engine.SetResourceScript("main.res");
    ASSERT_TRUE(engine.Startup());
    ASSERT_NE(engine.GetResourceManager(), nullptr);
    EXPECT_EQ(m_files.lastTexture, 1u);
    std::vector<std::string> log = KitLog();
    // The resource manager stands before the entity manager here, and the shutdown below runs the
    // other way round: entities, audio, resources and the kit last.
    EXPECT_EQ(
        std::vector<std::string>(log.end() - 3, log.end()),
        (std::vector<std::string>{"----HINT: ResourceManager is created. Resource file: main.res",
                                  "----HINT: Init resource group is loaded.", "----HINT: EntityManager is created."}));
    std::vector<std::string> rows = Rows();
    EXPECT_EQ(std::vector<std::string>(rows.end() - 3, rows.end()),
              (std::vector<std::string>{"Info: ResourceManager is created. Resource file: main.res",
                                        "Info: Init resource group is loaded.", "Info: EntityManager is created."}));

    size_t kitLines = log.size();
    m_engine.reset();
    log = KitLog();
    EXPECT_EQ(std::vector<std::string>(log.begin() + long(kitLines), log.end()),
              (std::vector<std::string>{"----HINT: EntityManager is destroyed (0).",
                                        "----HINT: AudioManager is destroyed (0).",
                                        "----HINT: ResourceManager is destroyed.", "----HINT: HGE is destroyed."}));
    EXPECT_EQ(Rows().at(Rows().size() - 2), "Info: ResourceManager is destroyed.");
}

// No missing.png is written, so Texture_Load returns 0 and the group stays incomplete. The warning
// is the last line but one because the entity manager's line follows.
TEST_F(EngineResourceScriptTest, IncompleteGroupOneWarnsAndStartupGoesOn)
{
    Script("Texture missing { filename=missing.png resgroup=1 }\n");
    TestEngine& engine = MakeEngine();
    engine.SetResourceScript("main.res");
    EXPECT_TRUE(engine.Startup());
    std::vector<std::string> log = KitLog();
    EXPECT_EQ(log.at(log.size() - 2), "-WARNING: Init resource group is NOT loaded.");
    std::vector<std::string> rows = Rows();
    EXPECT_EQ(rows.at(rows.size() - 2), "Warning: Init resource group is NOT loaded.");
}

TEST_F(EngineResourceScriptTest, DataFaultsReachTheGameLogAsWarningsNamingTheFile)
{
    Script("Texture missing { filename=\"missing<i>.png\" resgroup=1 }\nSprocket x { }\n");
    TestEngine& engine = MakeEngine();
    engine.SetResourceScript("main.res");
    EXPECT_TRUE(engine.Startup());
    std::vector<std::string> rows = Rows();
    // Both texts must stand in the same row, so a warning that names the fault but not the script
    // does not pass. 9 is the length of the label with its blank.
    auto hasWarning = [&](const std::string& a, const std::string& b) {
        return std::any_of(rows.begin(), rows.end(), [&](const std::string& row) {
            return row.compare(0, 9, "Warning: ") == 0 && row.find(a) != std::string::npos &&
                   row.find(b) != std::string::npos;
        });
    };
    EXPECT_TRUE(hasWarning("main.res", "Sprocket"));
    // The file's name is shown as written, never as markup.
    EXPECT_TRUE(hasWarning("main.res", "missing&lt;i&gt;.png"));
}

TEST_F(EngineResourceScriptTest, CursorSpriteIsDrawnAtTheMouseWhileTheSystemCursorIsHidden)
{
    Script(kCursorScript);
    TestEngine& engine = MakeEngine();
    engine.SetResourceScript("main.res");
    ASSERT_TRUE(engine.Startup());
    m_files.mouseX = 40;
    m_files.mouseY = 50;
    m_files.funcs[HGE_FRAMEFUNC]();
    m_files.quads.clear();
    m_files.funcs[HGE_RENDERFUNC]();
    ASSERT_EQ(m_files.quads.size(), 1u);
    EXPECT_EQ(m_files.quads[0].v[0].x, 40.0f);
    // Vertex 2 is the corner opposite vertex 0, so its y is the mouse's 50 plus the sprite's
    // height of 8.
    EXPECT_EQ(m_files.quads[0].v[2].y, 58.0f);

    // Each step breaks one of three conditions and keeps the other two: step 0 switches the sprite
    // cursor off, step 1 takes the mouse off the window, step 2 shows the system cursor.
    for (int step = 0; step < 3; ++step) {
        engine.SetDrawSpriteCursor(step != 0);
        m_files.mouseOver = step != 1;
        m_files.System_SetState(HGE_HIDEMOUSE, step != 2);
        m_files.quads.clear();
        m_files.funcs[HGE_RENDERFUNC]();
        EXPECT_TRUE(m_files.quads.empty()) << step;
    }
    // All three conditions hold again, so the unknown sprite name is the only reason left for an
    // empty list.
    engine.SetDrawSpriteCursor(true);
    m_files.mouseOver = true;
    m_files.System_SetState(HGE_HIDEMOUSE, true);
    engine.SetCursor("NoSuchSprite");
    m_files.funcs[HGE_RENDERFUNC]();
    EXPECT_TRUE(m_files.quads.empty());
}

} // namespace
