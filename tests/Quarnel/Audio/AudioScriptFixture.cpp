/*
 * Boots an engine on a fake kit for each audio script test and takes it down again, with helpers
 * that write sounds, run Lua and read back globals and logged errors. SetUp installs the script
 * modules, moves into a temporary folder, starts the engine and then gives it the manual device,
 * so sound advances by the samples Frame renders. The kit pointer, script host and log are shared
 * by the whole process, so TearDown clears what would outlive the test.
 */
#include "AudioScriptFixture.h"

#include "Quarnel/Audio/AudioEngineManagers.h"
#include "Quarnel/Audio/AudioScriptFunctions.h"
#include "Quarnel/Audio/AudioScriptModules.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/SceneScriptModules.h"

#include "AudioFixture.h"

#include <luabind/luabind.hpp>

#include <cmath>
#include <unistd.h>

namespace {

bool RegisterTestAudioFunctions()
{
    // Without a name, luabind::module binds into Lua's global table, so scripts call PlaySound and
    // the others directly.
    luabind::module(ScriptHost::Instance().GetLuaState())[AudioScriptFunctions()];
    return true;
}

// The game's order for the modules these tests need; the global functions come last, as
// in the game's global API.
const std::vector<SScriptModule>& TestModules()
{
    static const std::vector<SScriptModule> modules = [] {
        std::vector<SScriptModule> table = GetCoreScriptModules();
        table.push_back(EntityScriptModule());
        table.push_back(SoundEntityScriptModule());
        table.push_back(MusicEntityScriptModule());
        table.push_back(AmbientSoundEntityScriptModule());
        table.push_back({{"PlaySound", "PlayMusic", "StopMusic", "LoadSound", "LoadMusic", "SetMusicFadeRate",
                          "GetCurrentMusicTrackName", "GetCurrentMusicTrackDuration"},
                         {},
                         &RegisterTestAudioFunctions});
        return table;
    }();
    return modules;
}

} // namespace

void AudioScriptTest::SetUp()
{
    InstallScriptModules(TestModules());
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    m_oldCwd = cwd;
    ASSERT_EQ(chdir(m_work.Path().c_str()), 0);
    FakeKit::s_current = &m_kit;
    PelfroFramework::CEngine::SetKitFactory(&FakeKit::Create);
    CGameLog::Instance().SetDescriptionSource([] { return CGameLog::SDescription(); });
    m_engine = std::make_unique<PelfroFramework::CEngine>();
    m_engine->InstallManagers(std::make_unique<Quarnel::CAudioEngineManagers>());
    m_engine->SetSaveFolder(m_save.Path() + "/");
    ASSERT_TRUE(m_engine->Startup());
    ASSERT_NE(Audio(), nullptr);
    Audio()->SetDevice(m_device);
}

void AudioScriptTest::TearDown()
{
    // Script references go before the entities and tracks they name.
    // Tests keep their script values in the global table T.
    Run("T = nil collectgarbage()");
    m_engine.reset();
    PelfroFramework::CEngine::SetKitFactory(nullptr);
    // This static pointer refers to a member of the fixture, so it must not outlast the test.
    FakeKit::s_current = nullptr;
    CGameLog::Instance().SetDescriptionSource({});
    CGameLog::Instance().SetPath("");
    ASSERT_EQ(chdir(m_oldCwd.c_str()), 0);
}

std::string AudioScriptTest::WriteSound(const std::string& name, int frames, float value, int rate)
{
    return WriteConstantSound(m_work / name, frames, value, rate);
}

bool AudioScriptTest::Run(const std::string& code)
{
    return ScriptHost::Instance().DoString(code);
}

void AudioScriptTest::Frame(float dt)
{
    // Rounds instead of truncating because 0.03f has no exact binary form: 0.03 s at kRate 1000
    // must give 30 samples, not 29.
    m_device->Render(static_cast<int>(std::lround(dt * kRate)));
    m_kit.delta = dt;
    m_engine->OnFrame();
}

void AudioScriptTest::Frames(int count, float dt)
{
    for (int i = 0; i < count; ++i)
        Frame(dt);
}

luabind::object AudioScriptTest::GlobalObject(const std::string& name) const
{
    return luabind::globals(ScriptHost::Instance().GetLuaState())[name];
}

bool AudioScriptTest::IsNil(const std::string& name) const
{
    return luabind::type(GlobalObject(name)) == LUA_TNIL;
}

std::vector<std::string> AudioScriptTest::ErrorRows() const
{
    // Both strings must match the log's markup byte for byte; otherwise no row is found and a
    // check for an empty list proves nothing.
    static const std::string kLabel = "<FONT color=\"red\">Error:</FONT>\n\t\t</STRONG></FONT>";
    static const std::string kRowEnd = "\t</FONT></TD>\n</TR>\n";
    std::string page = TempDir::Read(m_save.Path() + "/Log.html");
    std::vector<std::string> rows;
    for (size_t at = page.find(kLabel); at != std::string::npos; at = page.find(kLabel, at)) {
        at += kLabel.size();
        size_t end = page.find(kRowEnd, at);
        // If the row end is missing, end is npos and substr stops at the end of the page.
        rows.push_back(page.substr(at, end - at));
    }
    return rows;
}
