#include "Quarnel/Audio/AudioManager.h"

#include "Quarnel/Core/GameLog.h"

#include "AudioFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using PelfroFramework::CMusicTrack;
using PelfroFramework::CTrack;

constexpr float kFrame = 0.016f;

// The stream volume the tracks must set: single-precision product floored to hundredths.
float ExpectedVolume(float volume, float level, float master)
{
    return std::floor(volume * level * master * 100.0f) / 100.0f;
}

// One fade step of the defaults (fade speed 0.2, fade rate 1).
float NextLevel(float level, float dt, bool in)
{
    float step = 0.2f * 1.0f * dt;
    return in ? std::min(level + step, 0.999f) : std::max(level - step, 0.001f);
}

class AudioManagerTest : public AudioFixture
{
};

enum class EKind
{
    Sound,
    Music,
    Ambient,
};

struct SVolumeCase
{
    const char* name;
    EKind kind;
    float soundMaster;
    float musicMaster;
    float trackVolume;
    float fadeLevel;
    float expected;
};

void PrintTo(const SVolumeCase& c, std::ostream* os)
{
    *os << c.name;
}

class AudioVolumeTest : public AudioFixture, public ::testing::WithParamInterface<SVolumeCase>
{
};

TEST_P(AudioVolumeTest, StreamVolumeIsFlooredToHundredths)
{
    const SVolumeCase& c = GetParam();
    std::string file = WriteSound("tone.wav", 100, 0.5f);
    m_manager->SetSoundVolume(c.soundMaster);
    m_manager->SetMusicVolume(c.musicMaster);
    CTrack* track = nullptr;
    switch (c.kind) {
    case EKind::Sound:
        ASSERT_TRUE(m_manager->LoadSound("t", file, c.trackVolume));
        track = m_manager->FindSoundTrack("t");
        break;
    case EKind::Music:
        ASSERT_TRUE(m_manager->LoadMusic("t", file, c.trackVolume));
        track = m_manager->FindMusicTrack("t");
        break;
    case EKind::Ambient:
        ASSERT_TRUE(m_manager->LoadAmbientSound("t", file, c.trackVolume));
        track = m_manager->FindAmbientSoundTrack("t");
        break;
    }
    ASSERT_NE(track, nullptr);
    track->SetFadeLevel(c.fadeLevel);
    track->ApplyVolume();
    EXPECT_FLOAT_EQ(StreamVolume(track), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioVolumeTest,
    ::testing::Values(SVolumeCase{"MusicAtDefaultMaster", EKind::Music, 1.0f, 0.8f, 1.0f, 0.999f, 0.79f},
                      SVolumeCase{"SoundAtFullMaster", EKind::Sound, 1.0f, 0.8f, 1.0f, 0.999f, 0.99f},
                      SVolumeCase{"HalfTrackVolume", EKind::Sound, 1.0f, 0.8f, 0.5f, 0.999f, 0.49f},
                      SVolumeCase{"AmbientTakesTheSoundMaster", EKind::Ambient, 0.5f, 0.8f, 1.0f, 0.999f, 0.49f},
                      SVolumeCase{"FadeFloorIsSilent", EKind::Music, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},
                      SVolumeCase{"FadeLevelClampedHigh", EKind::Music, 1.0f, 1.0f, 1.0f, 5.0f, 0.99f},
                      SVolumeCase{"MastersAndTrackClamped", EKind::Music, 1.0f, 1.5f, 2.0f, 0.5f, 0.5f},
                      SVolumeCase{"NegativeMasterIsSilent", EKind::Sound, -1.0f, 0.8f, 1.0f, 0.999f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// A fade-in from the floor and a fade-out back to it, frame by frame, against the fade
// and volume rules; the rendered sound follows, and the fade-out stops and rewinds the
// stream in the frame the floor is reached.
TEST_F(AudioManagerTest, FadeInAndFadeOutStepByStep)
{
    ASSERT_TRUE(m_manager->LoadMusic("theme", WriteSound("theme.wav", 20000, 0.5f), 1.0f));
    CMusicTrack* track = m_manager->FindMusicTrack("theme");
    ASSERT_NE(track, nullptr);

    m_manager->PlayMusic("theme", true);
    EXPECT_EQ(m_manager->GetCurrentMusicName(), "theme");
    EXPECT_FLOAT_EQ(track->GetFadeLevel(), 0.001f);
    EXPECT_FLOAT_EQ(StreamVolume(track), 0.0f);
    EXPECT_TRUE(track->GetStream()->getRepeat());

    float level = 0.001f;
    int steps = 0;
    while (track->IsFadingIn() && steps < 1000) {
        Step(kFrame);
        ++steps;
        level = NextLevel(level, kFrame, true);
        ASSERT_FLOAT_EQ(track->GetFadeLevel(), level) << "fade-in step " << steps;
        ASSERT_FLOAT_EQ(StreamVolume(track), ExpectedVolume(1.0f, level, 0.8f)) << "fade-in step " << steps;
    }
    EXPECT_EQ(steps, 312); // 0.998 / 0.0032, rounded up
    EXPECT_FLOAT_EQ(StreamVolume(track), 0.79f);
    EXPECT_NEAR(Step(kFrame), 0.5f * 0.79f, 1e-5);

    m_manager->StopMusic("theme", true);
    EXPECT_EQ(m_manager->GetCurrentMusicName(), "");
    steps = 0;
    while (track->IsFadingOut() && steps < 1000) {
        ASSERT_TRUE(track->GetStream()->isPlaying()) << "fade-out step " << steps;
        Step(kFrame);
        ++steps;
        level = NextLevel(level, kFrame, false);
        ASSERT_FLOAT_EQ(track->GetFadeLevel(), level) << "fade-out step " << steps;
        ASSERT_FLOAT_EQ(StreamVolume(track), ExpectedVolume(1.0f, level, 0.8f)) << "fade-out step " << steps;
    }
    EXPECT_EQ(steps, 312);
    EXPECT_FLOAT_EQ(track->GetFadeLevel(), 0.001f);
    EXPECT_FALSE(track->GetStream()->isPlaying());
    EXPECT_EQ(track->GetStream()->getPosition(), 0);
    Step(kFrame);
    for (float sample : m_out)
        ASSERT_EQ(sample, 0.0f);
}

// Switching music with fading: the old piece fades out while the new one fades in, frame
// for frame, and the old one stops in the frame the new one is at full level.
TEST_F(AudioManagerTest, SwitchingMusicCrossfades)
{
    ASSERT_TRUE(m_manager->LoadMusic("day", WriteSound("day.wav", 20000, 0.25f), 1.0f));
    ASSERT_TRUE(m_manager->LoadMusic("night", WriteSound("night.wav", 20000, 0.5f), 1.0f));
    CMusicTrack* day = m_manager->FindMusicTrack("day");
    CMusicTrack* night = m_manager->FindMusicTrack("night");
    m_manager->SetMusicVolume(1.0f);

    // Without fading the piece starts at once at its present level.
    m_manager->PlayMusic("day", false);
    EXPECT_NEAR(Step(kFrame), 0.25f * 0.99f, 1e-5);

    m_manager->PlayMusic("night", true);
    EXPECT_EQ(m_manager->GetCurrentMusic(), night);
    EXPECT_TRUE(day->IsFading());
    EXPECT_TRUE(day->IsFadingOut());
    EXPECT_TRUE(night->IsFadingIn());
    float dayLevel = 0.999f, nightLevel = 0.001f;
    int steps = 0;
    while (night->IsFadingIn() && steps < 1000) {
        float mixed = Step(kFrame);
        // The frame just rendered used the volumes of the previous update.
        ASSERT_NEAR(mixed, 0.25f * ExpectedVolume(1.0f, dayLevel, 1.0f) + 0.5f * ExpectedVolume(1.0f, nightLevel, 1.0f),
                    1e-5)
            << "step " << steps;
        ++steps;
        dayLevel = NextLevel(dayLevel, kFrame, false);
        nightLevel = NextLevel(nightLevel, kFrame, true);
        ASSERT_FLOAT_EQ(day->GetFadeLevel(), dayLevel) << "step " << steps;
        ASSERT_FLOAT_EQ(night->GetFadeLevel(), nightLevel) << "step " << steps;
        ASSERT_EQ(day->GetStream()->isPlaying(), dayLevel > 0.001f) << "step " << steps;
    }
    EXPECT_EQ(steps, 312);
    EXPECT_FALSE(day->GetStream()->isPlaying());
    EXPECT_NEAR(Step(kFrame), 0.5f * 0.99f, 1e-5);
}

struct SEndCase
{
    const char* name;
    bool fading;
    int expectedStep;
};

void PrintTo(const SEndCase& c, std::ostream* os)
{
    *os << c.name;
}

class AudioEndTest : public AudioFixture, public ::testing::WithParamInterface<SEndCase>
{
};

// A one-second piece in frames of 30 ms: with fading on the callback fires in the first
// frame that leaves less than 0.2 s (at 0.81 s, step 27); without fading in the frame after
// the stream stopped (it ends inside step 34). It fires once, the track holds no callback
// afterwards and the piece does not repeat.
TEST_P(AudioEndTest, EndCallbackFiresOnceOnTheExpectedStep)
{
    const SEndCase& c = GetParam();
    ASSERT_TRUE(m_manager->LoadMusic("piece", WriteSound("piece.wav", 1000, 0.5f), 1.0f));
    CMusicTrack* track = m_manager->FindMusicTrack("piece");
    std::vector<int> firedAt;
    int step = 0;
    m_manager->PlayMusic("piece", c.fading, [&] { firedAt.push_back(step); });
    EXPECT_FALSE(track->GetStream()->getRepeat());
    for (step = 1; step <= 60; ++step)
        Step(0.03f);
    EXPECT_EQ(firedAt, std::vector<int>{c.expectedStep});
    EXPECT_FALSE(track->HasEndCallback());
    EXPECT_FALSE(track->GetStream()->isPlaying());
    EXPECT_EQ(m_manager->GetCurrentMusic(), track);
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioEndTest,
                         ::testing::Values(SEndCase{"FadingOn", true, 27}, SEndCase{"FadingOff", false, 34}),
                         [](const auto& info) { return std::string(info.param.name); });

// The main thread stalls across the last fade window: the stream ends and rewinds itself
// before the next update sees a position near the end. The stopped stream is the end.
TEST_F(AudioManagerTest, StallPastTheLastFadeWindowStillEndsThePiece)
{
    ASSERT_TRUE(m_manager->LoadMusic("piece", WriteSound("piece.wav", 1000, 0.5f), 1.0f));
    int fired = 0;
    m_manager->PlayMusic("piece", true, [&] { ++fired; });
    for (int i = 0; i < 10; ++i)
        Step(0.03f);
    Render(1500);
    EXPECT_EQ(m_manager->FindMusicTrack("piece")->GetStream()->getPosition(), 0);
    m_manager->Update(1.5f);
    EXPECT_EQ(fired, 1);
    for (int i = 0; i < 10; ++i)
        Step(0.03f);
    EXPECT_EQ(fired, 1);
}

// A callback starts the next piece at once; the pieces chain, each firing once. The
// second callback loads a piece while the update walks the music list (its storage
// moves): the new piece joins the walk and is updated in the same frame.
TEST_F(AudioManagerTest, CallbackStartsAndLoadsTheNextPieceAtOnce)
{
    std::string nextFile = WriteSound("third.wav", 20000, 0.5f);
    ASSERT_TRUE(m_manager->LoadMusic("first", WriteSound("first.wav", 1000, 0.5f), 1.0f));
    ASSERT_TRUE(m_manager->LoadMusic("second", WriteSound("second.wav", 1000, 0.5f), 1.0f));
    CMusicTrack* first = m_manager->FindMusicTrack("first");
    CMusicTrack* second = m_manager->FindMusicTrack("second");
    std::vector<std::string> events;
    m_manager->PlayMusic("first", true, [&] {
        events.push_back("first ended");
        m_manager->PlayMusic("second", true, [&] {
            events.push_back("second ended");
            ASSERT_TRUE(m_manager->LoadMusic("third", nextFile, 1.0f));
            m_manager->PlayMusic("third", true);
        });
    });

    int step = 0;
    while (events.empty() && step < 100) {
        Step(0.03f);
        ++step;
    }
    EXPECT_EQ(step, 27);
    EXPECT_EQ(m_manager->GetCurrentMusic(), second);
    EXPECT_TRUE(first->IsFadingOut());
    EXPECT_TRUE(second->GetStream()->isPlaying());
    // Started inside the walk and updated later in the same walk.
    EXPECT_FLOAT_EQ(second->GetFadeLevel(), NextLevel(0.001f, 0.03f, true));

    while (events.size() < 2 && step < 200) {
        Step(0.03f);
        ++step;
    }
    EXPECT_EQ(step, 54);
    CMusicTrack* third = m_manager->FindMusicTrack("third");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(m_manager->GetCurrentMusic(), third);
    EXPECT_TRUE(third->GetStream()->isPlaying());
    EXPECT_FLOAT_EQ(third->GetFadeLevel(), NextLevel(0.001f, 0.03f, true));
    for (int i = 0; i < 100; ++i)
        Step(0.03f);
    EXPECT_EQ(events, (std::vector<std::string>{"first ended", "second ended"}));
    EXPECT_TRUE(third->GetStream()->isPlaying()); // no callback: it repeats
}

// A callback that throws is logged; the update goes on to the other tracks and the music
// can be switched as usual.
TEST_F(AudioManagerTest, FailingCallbackIsLoggedAndTheUpdateGoesOn)
{
    CGameLog::Instance().SetDescriptionSource([] { return CGameLog::SDescription(); });
    CGameLog::Instance().SetPath(m_dir / "Log.html");
    CGameLog::Instance().WriteSessionHeader();
    ASSERT_TRUE(m_manager->LoadMusic("piece", WriteSound("piece.wav", 1000, 0.5f), 1.0f));
    ASSERT_TRUE(m_manager->LoadMusic("next", WriteSound("next.wav", 1000, 0.5f), 1.0f));
    ASSERT_TRUE(m_manager->LoadSound("click", WriteSound("click.wav", 100, 0.5f), 1.0f));
    m_manager->PlayMusic("piece", false, [] { throw std::runtime_error("no <such> piece"); });
    m_manager->FindSoundTrack("click")->SetFadeLevel(0.5f);
    for (int i = 0; i < 40; ++i)
        Step(0.03f);
    CGameLog::Instance().SetPath("");
    CGameLog::Instance().SetDescriptionSource({});
    std::string log = TempDir::Read(m_dir / "Log.html");
    // The failure text is outside text: shown as written.
    EXPECT_NE(log.find("End-of-music callback failed: no &lt;such&gt; piece"), std::string::npos) << log;
    // The effect after the music in the walk still had its volume update.
    EXPECT_FLOAT_EQ(StreamVolume(m_manager->FindSoundTrack("click")), 0.5f);
    m_manager->PlayMusic("next", false);
    Step(0.03f);
    EXPECT_TRUE(m_manager->FindMusicTrack("next")->GetStream()->isPlaying());
}

TEST_F(AudioManagerTest, SwitchingAndStoppingMusicByName)
{
    ASSERT_TRUE(m_manager->LoadMusic("a", WriteSound("a.wav", 20000, 0.5f), 1.0f));
    ASSERT_TRUE(m_manager->LoadMusic("b", WriteSound("b.wav", 20000, 0.5f), 1.0f));
    CMusicTrack* a = m_manager->FindMusicTrack("a");
    CMusicTrack* b = m_manager->FindMusicTrack("b");

    // The same piece with fading is not restarted; without fading it starts over.
    m_manager->PlayMusic("a", true);
    for (int i = 0; i < 10; ++i)
        Step(0.1f);
    int position = a->GetStream()->getPosition();
    EXPECT_EQ(position, 1000);
    m_manager->PlayMusic("a", true);
    EXPECT_EQ(a->GetStream()->getPosition(), position);
    EXPECT_TRUE(a->IsFadingIn());
    m_manager->PlayMusic("a", false);
    EXPECT_EQ(a->GetStream()->getPosition(), 0);
    EXPECT_TRUE(a->GetStream()->isPlaying());

    // An unknown name leaves the current piece playing.
    m_manager->PlayMusic("nothing", true);
    EXPECT_EQ(m_manager->GetCurrentMusic(), a);

    // Stopping a piece that is not current still clears the current one, so the next
    // switch does not stop the piece that kept playing.
    m_manager->PlayMusic("b", false);
    EXPECT_FALSE(a->GetStream()->isPlaying());
    m_manager->StopMusic("a", true);
    EXPECT_EQ(m_manager->GetCurrentMusic(), nullptr);
    m_manager->PlayMusic("a", false);
    EXPECT_TRUE(b->GetStream()->isPlaying());
    EXPECT_EQ(m_manager->GetCurrentMusic(), a);

    // Stopping at once keeps the current piece and leaves fading off.
    m_manager->StopMusicImmediately("a");
    EXPECT_EQ(m_manager->GetCurrentMusicName(), "a");
    EXPECT_FALSE(a->IsFading());
    EXPECT_FALSE(a->GetStream()->isPlaying());
    EXPECT_EQ(a->GetStream()->getPosition(), 0);
}

// Faded out with fading on, then played with fading off: the level stays at its floor.
TEST_F(AudioManagerTest, PieceFadedOutThenPlayedWithoutFadingStaysSilent)
{
    ASSERT_TRUE(m_manager->LoadMusic("a", WriteSound("a.wav", 20000, 0.5f), 1.0f));
    CMusicTrack* a = m_manager->FindMusicTrack("a");
    m_manager->PlayMusic("a", true);
    m_manager->StopMusic("a", true);
    for (int i = 0; i < 10; ++i)
        Step(1.0f);
    EXPECT_FALSE(a->GetStream()->isPlaying());
    m_manager->PlayMusic("a", false);
    Step(kFrame);
    EXPECT_TRUE(a->GetStream()->isPlaying());
    EXPECT_FLOAT_EQ(StreamVolume(a), 0.0f);
}

// Focus loss pauses the current piece where it is; focus gain resumes it from there with
// the callback it holds, which then still fires at its end.
TEST_F(AudioManagerTest, PauseAndResumeCurrentMusicKeepPositionAndCallback)
{
    ASSERT_TRUE(m_manager->LoadMusic("piece", WriteSound("piece.wav", 1000, 0.5f), 1.0f));
    CMusicTrack* track = m_manager->FindMusicTrack("piece");
    int fired = 0;
    m_manager->PlayMusic("piece", true, [&] { ++fired; });
    for (int i = 0; i < 10; ++i)
        Step(0.03f);
    m_manager->PauseCurrentMusic();
    EXPECT_TRUE(track->IsPaused());
    EXPECT_FALSE(track->GetStream()->isPlaying());
    for (int i = 0; i < 50; ++i)
        Step(0.03f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(track->GetStream()->getPosition(), 300);

    m_manager->ResumeCurrentMusic();
    EXPECT_FALSE(track->IsPaused());
    EXPECT_TRUE(track->GetStream()->isPlaying());
    EXPECT_TRUE(track->HasEndCallback());
    for (int i = 0; i < 40; ++i)
        Step(0.03f);
    EXPECT_EQ(fired, 1);
}

TEST_F(AudioManagerTest, LoopingEffectRestartsUntilStopped)
{
    ASSERT_TRUE(m_manager->LoadSound("click", WriteSound("click.wav", 100, 0.5f), 1.0f));
    PelfroFramework::CSoundTrack* click = m_manager->FindSoundTrack("click");
    m_manager->PlaySound("click", true);
    EXPECT_TRUE(click->IsLooping());
    for (int i = 0; i < 5; ++i) {
        Render(150); // past the end: the stream stopped by itself
        EXPECT_FALSE(click->GetStream()->isPlaying());
        m_manager->Update(0.15f);
        EXPECT_TRUE(click->GetStream()->isPlaying()) << i;
    }
    m_manager->StopSound("click");
    EXPECT_FALSE(click->IsLooping());
    EXPECT_FALSE(click->GetStream()->isPlaying());
    Render(150);
    m_manager->Update(0.15f);
    EXPECT_FALSE(click->GetStream()->isPlaying());

    // With fading on an effect fades in from the floor.
    click->SetFading(true);
    m_manager->PlaySound("click", false);
    EXPECT_FLOAT_EQ(click->GetFadeLevel(), 0.001f);
    Step(0.05f);
    EXPECT_FLOAT_EQ(click->GetFadeLevel(), NextLevel(0.001f, 0.05f, true));
}

TEST_F(AudioManagerTest, LoadingLookupRemovalAndTheLiveCount)
{
    int base = CTrack::GetLiveCount();
    std::string file = WriteSound("Music/Theme.wav", 100, 0.5f);
    m_dir.Write("broken.ogg", "not a sound at all");
    // Names from scripts use "\" and any letter case.
    EXPECT_TRUE(m_manager->LoadMusic("theme", m_dir / "music\\THEME.wav", 1.0f));
    EXPECT_TRUE(m_manager->LoadMusic("theme", file, 0.25f)); // a second of the same name
    EXPECT_FALSE(m_manager->LoadMusic("missing", m_dir / "missing.ogg", 1.0f));
    EXPECT_FALSE(m_manager->LoadSound("broken", m_dir / "broken.ogg", 1.0f));
    EXPECT_FALSE(m_manager->HasMusic("missing"));
    EXPECT_FALSE(m_manager->HasSound("broken"));
    EXPECT_FALSE(m_manager->HasMusic("Theme")); // names are exact
    EXPECT_EQ(CTrack::GetLiveCount(), base + 2);
    CMusicTrack* first = m_manager->FindMusicTrack("theme");
    EXPECT_FLOAT_EQ(first->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(first->GetDuration(), 0.1f);
    EXPECT_EQ(first->GetSampleRate(), kRate);

    m_manager->PlayMusic("theme", true);
    m_manager->RemoveMusic("theme");
    EXPECT_EQ(m_manager->GetCurrentMusic(), nullptr);
    EXPECT_FALSE(m_manager->HasMusic("theme"));
    EXPECT_EQ(CTrack::GetLiveCount(), base);

    ASSERT_TRUE(m_manager->LoadSound("click", file, 1.0f));
    ASSERT_TRUE(m_manager->LoadAmbientSound("wind", file, 1.0f));
    m_manager->PlayAmbientSound("wind", true);
    EXPECT_EQ(m_manager->GetCurrentAmbientSoundName(), "wind");
    EXPECT_EQ(CTrack::GetLiveCount(), base + 2);
    m_manager.reset();
    EXPECT_EQ(CTrack::GetLiveCount(), base);
}

// Without a device every operation is silent: loads succeed without loading, lookups
// fail, plays, stops and updates do nothing.
TEST(AudioManagerNoDeviceTest, EverythingIsSilent)
{
    TempDir dir;
    CAudioManager manager;
    int base = CTrack::GetLiveCount();
    EXPECT_FALSE(manager.HasDevice());
    EXPECT_TRUE(manager.LoadSound("click", dir / "missing.wav", 1.0f));
    EXPECT_TRUE(manager.LoadMusic("theme", dir / "missing.ogg", 1.0f));
    EXPECT_TRUE(manager.LoadAmbientSound("wind", dir / "missing.ogg", 1.0f));
    EXPECT_EQ(CTrack::GetLiveCount(), base);
    EXPECT_FALSE(manager.HasSound("click"));
    EXPECT_EQ(manager.FindMusicTrack("theme"), nullptr);
    int fired = 0;
    manager.PlayMusic("theme", true, [&] { ++fired; });
    manager.PlaySound("click", false);
    manager.PlayAmbientSound("wind", true);
    manager.Update(10.0f);
    manager.StopMusic("theme", true);
    manager.StopMusicImmediately("theme");
    manager.StopSound("click");
    manager.PauseCurrentMusic();
    manager.ResumeCurrentMusic();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(manager.GetCurrentMusicName(), "");
    EXPECT_EQ(manager.GetCurrentAmbientSoundName(), "");
    manager.SetFadeSpeed(0.0f);
    EXPECT_FLOAT_EQ(manager.GetFadeSpeed(), 0.01f);
    manager.ReleaseAllTracks();
}

} // namespace
