// The engine with the audio layer's managers installed, on the fake kit and SDL's dummy
// output: the device and the settings' volumes at start-up, frames that update the audio,
// shutdown that deletes the tracks, and the shell pausing the music on focus loss.
#include "Quarnel/Audio/AudioEngineManagers.h"

#include "Platform/MessageService.h"
#include "Quarnel/Audio/AudioManager.h"
#include "Quarnel/Audio/Track.h"
#include "Quarnel/Core/Application.h"

#include "../Core/EngineFixture.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class EngineAudioTest : public EngineFixture
{
protected:
    template <typename T> T& MakeEngine()
    {
        return MakeEngineWith<T>(std::make_unique<Quarnel::CAudioEngineManagers>());
    }

    // A constant 8 kHz tone of the given length in the current folder; empty on failure.
    std::string WriteTone(const std::string& name, int frames) const
    {
        std::string file = m_work.Path() + "/" + name;
        SF_INFO info{};
        info.samplerate = 8000;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
        if (!sound)
            return std::string();
        std::vector<short> samples(static_cast<size_t>(frames), 1000);
        sf_writef_short(sound, samples.data(), frames);
        sf_close(sound);
        return file;
    }
};

struct SAudioVolumeCase
{
    const char* name;
    const char* ini;
    float soundVolume;
    float musicVolume;
};

void PrintTo(const SAudioVolumeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EngineAudioVolumes : public EngineAudioTest, public ::testing::WithParamInterface<SAudioVolumeCase>
{
};

} // namespace

// Start-up opens the device (SDL's dummy output in tests) and takes the master volumes
// from the settings, clamped.
TEST_P(EngineAudioVolumes, StartupOpensTheDeviceAndReadsTheVolumes)
{
    const SAudioVolumeCase& c = GetParam();
    m_work.Write("app.ini", c.ini);
    std::vector<Platform::SMessage> boxes;
    Platform::SetMessageService([&](const Platform::SMessage& m) { boxes.push_back(m); });
    PelfroFramework::CEngine& engine = MakeEngine<PelfroFramework::CEngine>();
    ASSERT_TRUE(engine.Startup());
    Platform::SetMessageService({});
    EXPECT_TRUE(boxes.empty());
    CAudioManager* audio = engine.GetAudioManager();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->HasDevice());
    EXPECT_FLOAT_EQ(audio->GetSoundVolume(), c.soundVolume);
    EXPECT_FLOAT_EQ(audio->GetMusicVolume(), c.musicVolume);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, EngineAudioVolumes,
    ::testing::Values(SAudioVolumeCase{"Defaults", "[SYSTEM]\n", 1.0f, 0.8f},
                      SAudioVolumeCase{"FromSettings", "[SYSTEM]\nSoundVolume=0.25\nMusicVolume=0.5\n", 0.25f, 0.5f},
                      SAudioVolumeCase{"Clamped", "[SYSTEM]\nSoundVolume=-3\nMusicVolume=1.5\n", 0.0f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// No output can be opened: a warning, the settings' volumes stay unread and the game runs
// silent.
TEST_F(EngineAudioTest, NoAudioDeviceWarnsAndRunsSilent)
{
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    m_work.Write("app.ini", "[SYSTEM]\nSoundVolume=0.25\n");
    std::vector<Platform::SMessage> boxes;
    Platform::SetMessageService([&](const Platform::SMessage& m) { boxes.push_back(m); });
    PelfroFramework::CEngine& engine = MakeEngine<PelfroFramework::CEngine>();
    bool started = engine.Startup();
    Platform::SetMessageService({});
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(started);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Sound Card not detected. The game will continue without audio.");
    CAudioManager* audio = engine.GetAudioManager();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->HasDevice());
    EXPECT_FLOAT_EQ(audio->GetSoundVolume(), 1.0f);
    EXPECT_TRUE(audio->LoadMusic("theme", "missing.ogg", 1.0f));
    EXPECT_FALSE(audio->HasMusic("theme"));
    std::vector<std::string> rows = Rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Warning: Audio device is NOT created."), rows.end());
}

// Each frame updates the audio manager with the frame's time; shutdown deletes the
// manager and its tracks before it reports how many tracks are still alive.
TEST_F(EngineAudioTest, FramesUpdateTheAudioAndShutdownDeletesItsTracks)
{
    std::string file = WriteTone("theme.wav", 8000);
    ASSERT_FALSE(file.empty());

    PelfroFramework::CEngine& engine = MakeEngine<PelfroFramework::CEngine>();
    ASSERT_TRUE(engine.Startup());
    CAudioManager* audio = engine.GetAudioManager();
    ASSERT_TRUE(audio->LoadMusic("theme", file, 1.0f));
    audio->PlayMusic("theme", true);
    m_kit.delta = 0.25f;
    m_kit.funcs[HGE_FRAMEFUNC]();
    EXPECT_FLOAT_EQ(audio->FindMusicTrack("theme")->GetFadeLevel(), 0.001f + 0.2f * 0.25f);
    EXPECT_EQ(PelfroFramework::CTrack::GetLiveCount(), 1);

    m_engine.reset();
    std::vector<std::string> log = KitLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "----HINT: AudioManager is destroyed (0)."), log.end());
    std::vector<std::string> rows = Rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Info: AudioManager is destroyed: 0"), rows.end());
    EXPECT_EQ(PelfroFramework::CTrack::GetLiveCount(), 0);
}

// Focus loss pauses the current piece where it is; focus gain resumes it with the end
// callback it holds.
TEST_F(EngineAudioTest, FocusLossPausesTheCurrentMusicAndFocusGainResumesIt)
{
    std::string file = WriteTone("theme.wav", 80000);
    ASSERT_FALSE(file.empty());

    Quarnel::CApplication& app = MakeEngine<Quarnel::CApplication>();
    app.SetDesktopSizeSource([](int& width, int& height) {
        width = 1920;
        height = 1080;
        return true;
    });
    ASSERT_TRUE(app.Init());
    CAudioManager* audio = app.GetAudioManager();
    ASSERT_TRUE(audio && audio->HasDevice());
    m_kit.funcs[HGE_FOCUSLOSTFUNC](); // nothing playing: nothing to pause
    m_kit.funcs[HGE_FOCUSGAINFUNC]();
    ASSERT_TRUE(audio->LoadMusic("theme", file, 1.0f));
    int fired = 0;
    audio->PlayMusic("theme", true, [&] { ++fired; });
    PelfroFramework::CMusicTrack* track = audio->FindMusicTrack("theme");

    m_kit.funcs[HGE_FOCUSLOSTFUNC]();
    EXPECT_TRUE(track->IsPaused());
    EXPECT_FALSE(track->GetStream()->isPlaying());
    int position = track->GetStream()->getPosition();
    m_kit.funcs[HGE_FOCUSGAINFUNC]();
    EXPECT_FALSE(track->IsPaused());
    EXPECT_TRUE(track->GetStream()->isPlaying());
    EXPECT_TRUE(track->HasEndCallback());
    EXPECT_GE(track->GetStream()->getPosition(), position);
    EXPECT_EQ(fired, 0);
}
