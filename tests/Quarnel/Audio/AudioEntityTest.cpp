#include "Quarnel/Audio/AmbientSoundEntity.h"
#include "Quarnel/Audio/MusicEntity.h"
#include "Quarnel/Audio/SoundEntity.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/EntityHandle.h"

#include "AudioScriptFixture.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <cmath>
#include <string>

namespace {

using PelfroFramework::CMusicTrack;
using PelfroFramework::CSoundTrack;
using Quarnel::CMusicEntity;
using Quarnel::CSoundEntity;

class AudioEntityTest : public AudioScriptTest
{
protected:
    void SetUp() override
    {
        AudioScriptTest::SetUp();
        WriteSound("click.wav", 100);
        WriteSound("piece.wav", 1000);
        WriteSound("long.wav", 20000);
        ASSERT_TRUE(Run("T = {} LoadSound('click', 'click.wav') LoadMusic('piece', 'piece.wav')"
                        "LoadMusic('long', 'long.wav')"));
        m_click = Audio()->FindSoundTrack("click");
        m_piece = Audio()->FindMusicTrack("piece");
        ASSERT_NE(m_click, nullptr);
        ASSERT_NE(m_piece, nullptr);
    }
    CSoundEntity* Sound() const { return luabind::object_cast<CSoundEntity*>(Field("s")); }
    luabind::object Field(const std::string& name) const
    {
        return luabind::globals(ScriptHost::Instance().GetLuaState())["T"][name];
    }
    bool ClickPlaying() const { return m_click->GetStream()->isPlaying(); }

    CSoundTrack* m_click = nullptr;
    CMusicTrack* m_piece = nullptr;
};

// A looping entity replays its effect each time it ends by itself, until the script stops
// it; the entity never joins the render list.
TEST_F(AudioEntityTest, LoopingSoundEntityReplaysUntilStopped)
{
    ASSERT_TRUE(Run("T.s = CreateSoundEntity('click') T.s:PlaySound(true)"));
    ASSERT_EQ(Sound()->GetTrack(), m_click);
    EXPECT_FALSE(m_click->IsLooping()); // the entity loops, not the track
    Frame(0.0f);                        // the manager adopts the new entity
    for (int i = 0; i < 4; ++i) {
        m_device->Render(150);
        EXPECT_FALSE(ClickPlaying());
        Frame(0.0f);
        EXPECT_TRUE(ClickPlaying()) << i;
    }
    EXPECT_FALSE(Sound()->IsInRenderList());
    EXPECT_FALSE(Sound()->GetOwnVisible());

    ASSERT_TRUE(Run("T.s:StopSound() T.playing = T.s:IsPlaying()"));
    EXPECT_FALSE(ClickPlaying());
    m_device->Render(150);
    Frame(0.0f);
    EXPECT_FALSE(ClickPlaying());

    // Turning the loop off lets the effect end.
    ASSERT_TRUE(Run("T.s:PlaySound(true) T.s:SetCyclic(false)"));
    m_device->Render(150);
    Frame(0.0f);
    EXPECT_FALSE(ClickPlaying());
}

// The scene's Stop holds a playing effect and Go resumes it, unless the script stopped
// the sound in between; a Stop while nothing plays holds nothing.
TEST_F(AudioEntityTest, SceneStopHoldsAndGoResumesUnlessTheScriptStopped)
{
    ASSERT_TRUE(Run("T.s = CreateSoundEntity('click') T.s:Stop()"));
    EXPECT_FALSE(Sound()->IsHeld());
    ASSERT_TRUE(Run("T.s:Go()"));
    EXPECT_FALSE(ClickPlaying());

    ASSERT_TRUE(Run("T.s:PlaySound(true)"));
    m_device->Render(30);
    int position = m_click->GetStream()->getPosition();
    ASSERT_TRUE(Run("T.s:Stop()"));
    EXPECT_TRUE(Sound()->IsHeld());
    EXPECT_FALSE(Sound()->IsPaused()); // the manager keeps updating it
    EXPECT_FALSE(ClickPlaying());
    Frame(0.0f); // held: no loop replay
    EXPECT_FALSE(ClickPlaying());
    ASSERT_TRUE(Run("T.s:Go()"));
    EXPECT_TRUE(ClickPlaying());
    EXPECT_EQ(m_click->GetStream()->getPosition(), position);
    EXPECT_FALSE(Sound()->IsHeld());

    ASSERT_TRUE(Run("T.s:Stop() T.s:StopSound() T.s:Go()"));
    EXPECT_FALSE(ClickPlaying());
    EXPECT_TRUE(Sound()->IsHeld());
    Frame(0.0f);
    EXPECT_FALSE(ClickPlaying());
}

TEST_F(AudioEntityTest, SoundEntityVolumeIsClampedAndRepeatsAreIgnored)
{
    ASSERT_TRUE(Run("T.s = CreateSoundEntity('click') T.s:SetVolume(0)"));
    EXPECT_FLOAT_EQ(Sound()->GetVolume(), 0.001f);
    EXPECT_FLOAT_EQ(m_click->GetVolume(), 0.001f);
    ASSERT_TRUE(Run("T.s:SetVolume(1.5)"));
    EXPECT_FLOAT_EQ(m_click->GetVolume(), 0.999f);
    ASSERT_TRUE(Run("T.s:SetVolume(0.5)"));
    m_click->SetVolume(0.25f);
    ASSERT_TRUE(Run("T.s:SetVolume(0.5)")); // the value it already has: nothing
    EXPECT_FLOAT_EQ(m_click->GetVolume(), 0.25f);

    ASSERT_TRUE(Run("T.s:SetFading(true) T.s:SetFadingRate(0) T.rate, T.fading = T.s:GetFadingRate(), T.s:IsFading()"
                    "rate, fading = T.rate, T.fading"));
    EXPECT_FLOAT_EQ(Global<float>("rate"), 0.01f);
    EXPECT_TRUE(Global<bool>("fading"));
    // With fading on, a play fades in from the floor.
    ASSERT_TRUE(Run("T.s:PlaySound(false)"));
    EXPECT_FLOAT_EQ(m_click->GetFadeLevel(), 0.001f);
}

// The music entity works on its track only: the manager's current music stays as it was.
// Its callback forms call the global function or the object's method once; a pause keeps
// the position for the next play; deleting the entity stops the piece at once.
TEST_F(AudioEntityTest, MusicEntityPlaysItsTrackWithCallbacksAndStopsWhenDeleted)
{
    ASSERT_TRUE(Run("PlayMusic('long', true) T.m = CreateMusicEntity('piece')"
                    "function OnPieceEnd() T.ended = (T.ended or 0) + 1 end "
                    "T.m:PlayMusic(true, 'OnPieceEnd')"));
    EXPECT_EQ(Audio()->GetCurrentMusicName(), "long");
    EXPECT_FALSE(m_piece->GetStream()->getRepeat());
    Frames(40);
    ASSERT_TRUE(Run("ended = T.ended"));
    EXPECT_EQ(Global<int>("ended"), 1);

    ASSERT_TRUE(Run("T.o = { n = 0 } function T.o:Finished() self.n = self.n + 1 end "
                    "T.m:PlayMusic(false, 'Finished', T.o)"));
    Frames(40);
    ASSERT_TRUE(Run("n = T.o.n"));
    EXPECT_EQ(Global<int>("n"), 1);

    ASSERT_TRUE(Run("T.m:PlayMusic(false)"));
    EXPECT_TRUE(m_piece->GetStream()->getRepeat());
    Frames(10);
    ASSERT_TRUE(Run("T.m:PauseMusic() T.paused = T.m:IsPlaying()"));
    int position = m_piece->GetStream()->getPosition();
    EXPECT_TRUE(m_piece->IsPaused());
    Frames(10);
    ASSERT_TRUE(Run("T.m:PlayMusic(false)"));
    EXPECT_EQ(m_piece->GetStream()->getPosition(), position);
    EXPECT_TRUE(m_piece->GetStream()->isPlaying());

    ASSERT_TRUE(Run("T.m:StopMusic(true) T.m:SetVolume(3) T.m:SetFadingRate(0.5)"));
    EXPECT_EQ(Audio()->GetCurrentMusicName(), "long");
    EXPECT_TRUE(m_piece->IsFadingOut());
    EXPECT_FLOAT_EQ(m_piece->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(m_piece->GetFadeRate(), 0.5f);

    ASSERT_TRUE(Run("T.m:PlayMusic(true) T.m:Destroy()"));
    EXPECT_TRUE(m_piece->GetStream()->isPlaying());
    Frame();
    EXPECT_FALSE(m_piece->GetStream()->isPlaying());
    EXPECT_FALSE(m_piece->IsFading());
    EXPECT_TRUE(Audio()->FindMusicTrack("long")->GetStream()->isPlaying());
    // A reference to the deleted entity is a script error, not a crash.
    EXPECT_FALSE(Run("T.m:PlayMusic(true)"));
    EXPECT_FALSE(ErrorRows().empty());
}

// Unknown names, an empty name and ambient entities (no ambient track is ever loaded) have
// no track: every method is silent and the getters give their defaults.
TEST_F(AudioEntityTest, EntitiesWithoutATrackAreSilent)
{
    ASSERT_TRUE(Run("T.s = CreateSoundEntity('nothing') T.e = CreateSoundEntity('') T.m = CreateMusicEntity('')"
                    "T.a = CreateAmbientSoundEntity('piece')"
                    "for _, e in ipairs({ T.s, T.e }) do e:PlaySound(true) e:StopSound() e:PauseSound() "
                    "e:SetVolume(0.5) e:SetFading(true) e:SetFadingRate(3) e:Stop() e:Go() end "
                    "T.m:PlayMusic(true, 'Nothing') T.m:StopMusic(false) T.m:PauseMusic() T.m:SetVolume(0.2)"
                    "T.a:PlayAmbientSound(true) T.a:StopAmbientSound(true) T.a:PauseAmbientSound() T.a:SetVolume(1)"
                    "values = { T.s:IsPlaying(), T.s:GetFadingRate(), T.s:IsFading(), T.m:IsPlaying(),"
                    "  T.m:GetFadingRate(), T.m:IsFading(), T.a:IsPlaying(), T.a:GetFadingRate(), T.a:IsFading() }"
                    "ok = values[1] == false and values[2] == 1 and values[3] == false and values[4] == false"
                    "  and values[5] == 1 and values[6] == false and values[7] == false and values[8] == 1"
                    "  and values[9] == false"));
    EXPECT_TRUE(Global<bool>("ok"));
    Frames(5);
    EXPECT_EQ(Entities()->GetEntities().size(), 4u);
    EXPECT_FALSE(m_piece->GetStream()->isPlaying());
    EXPECT_TRUE(ErrorRows().empty());
}

// A sound entity that the manager deletes stops its effect (a fade-out request with
// fading on); the track stays loaded.
TEST_F(AudioEntityTest, DeletedSoundEntityStopsItsEffect)
{
    ASSERT_TRUE(Run("T.s = CreateSoundEntity('click') T.s:PlaySound(true)"));
    Frame(0.0f); // adopted
    ASSERT_TRUE(Run("T.s:Destroy()"));
    EXPECT_TRUE(ClickPlaying());
    Frame(0.0f);
    EXPECT_FALSE(ClickPlaying());
    EXPECT_TRUE(Audio()->HasSound("click"));
    EXPECT_TRUE(Entities()->GetEntities().empty());
}

// NaN from a script: a volume becomes silence (the entity's floor for a sound entity), a
// fade rate or speed its minimum, so a fade still moves and ends.
struct SNaNCase
{
    const char* name;
    const char* script; // nan is 0/0
    float (*value)(CAudioManager*);
    float expected;
};

const SNaNCase kNaNCases[] = {
    {"SoundEntityVolume", "T.s = CreateSoundEntity('click') T.s:SetVolume(nan)",
     [](CAudioManager* a) { return a->FindSoundTrack("click")->GetVolume(); }, 0.001f},
    {"MusicEntityVolume", "T.m = CreateMusicEntity('piece') T.m:SetVolume(nan)",
     [](CAudioManager* a) { return a->FindMusicTrack("piece")->GetVolume(); }, 0.0f},
    {"AmbientEntityVolume", "T.a = CreateAmbientSoundEntity('wind') T.a:SetVolume(nan)",
     [](CAudioManager* a) { return a->FindAmbientSoundTrack("wind")->GetVolume(); }, 0.0f},
    {"SoundEntityRate", "T.s = CreateSoundEntity('click') T.s:SetFadingRate(nan)",
     [](CAudioManager* a) { return a->FindSoundTrack("click")->GetFadeRate(); }, 0.01f},
    {"MusicEntityRate", "T.m = CreateMusicEntity('piece') T.m:SetFadingRate(nan)",
     [](CAudioManager* a) { return a->FindMusicTrack("piece")->GetFadeRate(); }, 0.01f},
    {"AmbientEntityRate", "T.a = CreateAmbientSoundEntity('wind') T.a:SetFadingRate(-nan)",
     [](CAudioManager* a) { return a->FindAmbientSoundTrack("wind")->GetFadeRate(); }, 0.01f},
    {"GlobalMusicRate", "SetMusicFadeRate('piece', nan)",
     [](CAudioManager* a) { return a->FindMusicTrack("piece")->GetFadeRate(); }, 0.01f},
};

void PrintTo(const SNaNCase& c, std::ostream* os)
{
    *os << c.name;
}

class AudioNaNTest : public AudioEntityTest, public ::testing::WithParamInterface<SNaNCase>
{
};

TEST_P(AudioNaNTest, BecomesADefinedValue)
{
    const SNaNCase& c = GetParam();
    ASSERT_TRUE(Audio()->LoadAmbientSound("wind", "long.wav", 1.0f));
    ASSERT_TRUE(Run(std::string("local nan = 0/0 ") + c.script));
    EXPECT_EQ(c.value(Audio()), c.expected);
    EXPECT_TRUE(ErrorRows().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioNaNTest, ::testing::ValuesIn(kNaNCases),
                         [](const ::testing::TestParamInfo<SNaNCase>& info) { return std::string(info.param.name); });

TEST_F(AudioEntityTest, MasterVolumesAndFadeSpeedGivenNaNAreDefinedAndAFadeStillEnds)
{
    const float nan = std::nanf("");
    Audio()->SetSoundVolume(nan);
    Audio()->SetMusicVolume(nan);
    EXPECT_EQ(Audio()->GetSoundVolume(), 0.0f);
    EXPECT_EQ(Audio()->GetMusicVolume(), 0.0f);
    Audio()->SetMusicVolume(1.0f);
    Audio()->SetFadeSpeed(nan);
    EXPECT_EQ(Audio()->GetFadeSpeed(), CAudioManager::kMinFadeSpeed);

    Audio()->SetFadeSpeed(100.0f);
    ASSERT_TRUE(Run("SetMusicFadeRate('long', 0/0) PlayMusic('long', true)"));
    CMusicTrack* track = Audio()->FindMusicTrack("long");
    // 100 x 0.01 per second: a fade-in of 0.998 takes about a second.
    Frames(40);
    EXPECT_FALSE(track->IsFadingIn());
    EXPECT_FLOAT_EQ(track->GetFadeLevel(), 0.999f);
}

} // namespace
